// The shared folder looked at on a thread of its own: a share that has gone
// can hold a file call for many seconds, and the caller is the window's
// thread. One look at a time; see shared_folder.cpp for how exit is kept
// from waiting on a hung look.
#pragma once

#include <memory>
#include <thread>

#include "platform/shared_folder.h"

namespace qs::win32 {

class Win32SharedFolder : public SharedFolderPort {
 public:
  Win32SharedFolder();
  ~Win32SharedFolder() override;
  Win32SharedFolder(const Win32SharedFolder&) = delete;
  Win32SharedFolder& operator=(const Win32SharedFolder&) = delete;

  void RequestLook(const std::string& folder, std::vector<FolderFile> known) override;
  std::optional<FolderLook> TakeLook() override;

  // The look itself, on the caller's thread (the worker runs this).
  static FolderLook LookAt(const std::string& folder, const std::vector<FolderFile>& known);

 private:
  struct State;
  static void Work(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;  // shared with the worker, which may outlive this
  std::thread worker_;
};

}  // namespace qs::win32
