// The common Open and Save As dialogs (GetOpenFileNameW, GetSaveFileNameW)
// and the folder chooser (IFileOpenDialog with FOS_PICKFOLDERS), owned by
// the window the source names.
#pragma once

#include "platform/file_dialogs.h"
#include "platform/win32/window_source.h"

namespace qs::win32 {

class Win32FileDialogs final : public FileDialogPort {
 public:
  explicit Win32FileDialogs(WindowSource owner) : owner_(std::move(owner)) {}
  std::optional<ChosenFile> ChooseFileToOpen(std::string_view title,
                                             std::span<const FileKind> kinds) override;
  std::optional<ChosenFile> ChooseFileToSave(std::string_view title,
                                             std::span<const FileKind> kinds,
                                             std::string_view suggestedName) override;
  std::optional<std::string> ChooseFolder(std::string_view title,
                                          std::string_view initial) override;

 private:
  WindowSource owner_;
};

}  // namespace qs::win32
