// Files through the W functions; paths arrive as UTF-8.
#pragma once

#include "platform/files.h"

namespace qs::win32 {

class Win32Files : public FilePort {
 public:
  std::string ExecutablePath() const override;
  std::string ExecutableFolder() const override;
  PathKind KindOf(const std::string& path) const override;
  std::vector<FolderFile> ListFiles(const std::string& folder) const override;
  FileContents ReadAll(const std::string& path) const override;
  FileResult ReplaceAtomically(const std::string& path, std::string_view bytes) override;
  FileResult CopyFile(const std::string& from, const std::string& to) override;
  FileResult Remove(const std::string& path) override;
  FileResult CreateFolder(const std::string& path) override;
};

}  // namespace qs::win32
