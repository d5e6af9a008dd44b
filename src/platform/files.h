// Files and the executable's location. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

struct FileResult {
  bool ok = false;
  std::string error;  // the system's reason, Windows-1251; empty when ok
};

struct FileContents {
  bool ok = false;
  std::string bytes;
  std::string error;
};

// What stands at a path. Unknown: something may be there, but the system
// would not say what (a folder that refuses access, a share that is gone).
enum class PathKind { Missing, File, ReadOnlyFile, Folder, Unknown };

struct FolderFile {
  std::string name;            // the bare name, UTF-8
  std::int64_t lastWrite = 0;  // later writes give larger numbers
  std::uint64_t size = 0;      // in bytes
  friend bool operator==(const FolderFile&, const FolderFile&) = default;
};

class FilePort {
 public:
  virtual ~FilePort() = default;

  virtual std::string ExecutablePath() const = 0;
  // The folder of the executable, with a trailing separator.
  virtual std::string ExecutableFolder() const = 0;
  virtual PathKind KindOf(const std::string& path) const = 0;
  // A file, read-only or not; not a folder.
  bool Exists(const std::string& path) const {
    const PathKind kind = KindOf(path);
    return kind == PathKind::File || kind == PathKind::ReadOnlyFile;
  }
  // The files of `folder` (given with its trailing separator), no folders.
  // A symbolic link to a file is listed with its target's time and size,
  // and not at all when its target is gone.
  virtual std::vector<FolderFile> ListFiles(const std::string& folder) const = 0;
  // Reads the whole file; other programs may go on reading, writing,
  // renaming or deleting it meanwhile.
  virtual FileContents ReadAll(const std::string& path) const = 0;
  // Writes a temporary file in the same folder (named as IsReplaceLeftover
  // expects), flushes it, then renames it over `path` in one step. On
  // failure `path` is left as it was. A read-only `path` is never replaced.
  // A `path` that is a symbolic link stays one: the file it points at is
  // replaced, its temporary file beside that file.
  virtual FileResult ReplaceAtomically(const std::string& path, std::string_view bytes) = 0;
  // Copies `from` to `to`, replacing `to`.
  virtual FileResult CopyFile(const std::string& from, const std::string& to) = 0;
  virtual FileResult Remove(const std::string& path) = 0;
  // Makes the folder (its parent must exist); one already there is fine.
  virtual FileResult CreateFolder(const std::string& path) = 0;
};

// ReplaceAtomically's temporary file is "<target name>.<process>-<serial>.tmp";
// one that a save cut short (a crash, a power cut) left behind has that name.
// True when `name` is such a file of `targetName` (letter case aside, as on
// Windows).
bool IsReplaceLeftover(std::string_view targetName, std::string_view name);

}  // namespace qs
