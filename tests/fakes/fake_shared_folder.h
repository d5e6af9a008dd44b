// A shared folder in memory that answers a look at once (or when told to,
// for a look still under way), and logs what it lists and reads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/shared_folder.h"

namespace qs::test {

class FakeSharedFolder : public SharedFolderPort {
 public:
  struct File {
    std::string bytes;
    std::int64_t lastWrite = 0;
  };

  // Puts a file in the folder (or changes it): a later time than any before.
  void Put(const std::string& name, std::string bytes) {
    files[name] = File{std::move(bytes), ++clock_};
  }

  void RequestLook(const std::string& folder, std::vector<FolderFile> known) override {
    log.push_back("Look " + folder);
    if (pending_ || finished_) {
      log.push_back("ignored: a look is under way");
      return;
    }
    pending_ = true;
    known_ = std::move(known);
    if (!holdAnswers) Finish();
  }

  std::optional<FolderLook> TakeLook() override {
    std::optional<FolderLook> look = std::move(finished_);
    finished_.reset();
    return look;
  }

  // Ends the look under way, with the folder as it is now.
  void Finish() {
    if (!pending_) return;
    pending_ = false;
    FolderLook look;
    look.reached = reachable;
    if (!reachable) {
      look.error = "the network path was not found";
      finished_ = std::move(look);
      return;
    }
    for (const auto& [name, file] : files) {
      LookedFile looked{{name, file.lastWrite, file.bytes.size()}};
      const bool known = std::any_of(known_.begin(), known_.end(), [&](const FolderFile& k) {
        return k.name == name && k.lastWrite == file.lastWrite && k.size == file.bytes.size();
      });
      if (!known) {
        looked.wasRead = true;
        log.push_back("Read " + name);
        if (held.count(name)) {
          looked.contents.error = "the file is used by another process";
        } else {
          looked.contents.ok = true;
          looked.contents.bytes = file.bytes;
        }
      }
      look.files.push_back(std::move(looked));
    }
    finished_ = std::move(look);
  }

  std::map<std::string, File> files;  // by name
  std::set<std::string> held;         // files another program holds: they do not read
  bool reachable = true;
  bool holdAnswers = false;  // a look stays under way until Finish()
  std::vector<std::string> log;

 private:
  std::int64_t clock_ = 0;
  bool pending_ = false;
  std::vector<FolderFile> known_;
  std::optional<FolderLook> finished_;
};

}  // namespace qs::test
