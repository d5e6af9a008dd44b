// The shared folder whose *.json files make the department's library: a
// network share that may be gone or hang for many seconds, so a look at it
// runs away from the caller's thread. The caller asks for a look on one
// timer tick and takes the finished result on a later one; it never waits.
// Nothing under the folder is written, locked or left open.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace qs {

// One *.json file of a look: its name, time and size as listed, and its
// bytes when it was read.
struct LookedFile {
  FolderFile stamp;
  bool wasRead = false;   // false: its name, time and size were known, so it was not read
  FileContents contents;  // when wasRead: the whole file, or why it did not read
};

struct FolderLook {
  // False when the folder could not be listed to its end (missing, refused,
  // a share that is gone): `files` then says nothing about what is there.
  bool reached = false;
  std::string error;  // why not reached, Windows-1251
  std::vector<LookedFile> files;
};

class SharedFolderPort {
 public:
  virtual ~SharedFolderPort() = default;
  // Starts a look at `folder` (a local or UNC path, with or without its
  // trailing separator): lists its *.json files and reads each one whose
  // name, time and size are not all among `known`. Returns at once. Ignored
  // while an earlier look is still under way.
  virtual void RequestLook(const std::string& folder, std::vector<FolderFile> known) = 0;
  // The finished look, handed over once; none while it is under way or when
  // none was asked for.
  virtual std::optional<FolderLook> TakeLook() = 0;
};

}  // namespace qs
