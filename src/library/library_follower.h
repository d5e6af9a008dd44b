// Follows the shared folder: the main window calls Look() every few seconds
// and shows library() after each change. A file is read again only when its
// time or size changed. A file that does not read keeps its last good
// version and is told about once; the library survives an unreachable
// folder, and an offline copy of it beside Settings.xml lets it survive a
// restart away from the folder too. The folder is only ever read.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "library/shared_library.h"
#include "platform/files.h"
#include "platform/shared_folder.h"

namespace qs {

struct LibraryProblem {
  std::string file;    // as listed, UTF-8
  std::string reason;  // Windows-1251
  friend bool operator==(const LibraryProblem&, const LibraryProblem&) = default;
};

struct LibraryLook {
  bool changed = false;  // library() is not what it was before this call
  // Files added or replaced by this call, as listed (for the clash balloon
  // that comes once per change of a file); removed files are not named.
  std::vector<std::string> changedFiles;
  // Files to tell the user about now: each version that does not read is
  // told once, when a second look finds it still not reading.
  std::vector<LibraryProblem> problems;
  // The folder's answer, when a look at it finished in this call.
  std::optional<bool> reached;
  std::string offlineCopyError;  // when the offline copy could not be written
};

class LibraryFollower {
 public:
  // `folderPath`: the shared folder (empty: none, and Look() does nothing).
  // `offlineCopyPath`: see OfflineCopyPath; never written when it lies
  // under the shared folder.
  LibraryFollower(SharedFolderPort& folder, FilePort& files, std::string folderPath,
                  std::string offlineCopyPath);

  // Takes a finished look at the folder, if any, then asks for the next one
  // if none is under way: it never waits on the folder. The first call
  // reads the offline copy kept for this folder, if any, so the library is
  // there before (and without) the folder's answer.
  LibraryLook Look();

  const SharedLibrary& library() const { return library_; }

 private:
  // A version of a file that did not read.
  struct Failure {
    FolderFile stamp;
    int times = 0;     // looks that found it failing
    bool settled = false;  // read and not parsed twice: not read again until it changes
    bool told = false;
  };

  void ReadOfflineCopy(LibraryLook& look);
  std::vector<FolderFile> KnownStamps() const;
  void Apply(FolderLook folderLook, LibraryLook& look);
  void Failed(const FolderFile& stamp, std::string reason, bool settles, LibraryLook& look);
  // What a look changed for the offline copy: the files read anew, with
  // their bytes, and the files gone.
  struct CopyChanges {
    std::vector<std::pair<std::string, std::string>> written;
    std::vector<std::string> removed;
  };
  void WriteOfflineCopy(const CopyChanges& changes, LibraryLook& look);

  SharedFolderPort& folder_;
  FilePort& files_;
  std::string folderPath_;
  std::string offlineCopyPath_;
  bool started_ = false;
  bool lookUnderWay_ = false;
  SharedLibrary library_;
  std::map<std::string, Failure> failures_;  // by file name
};

}  // namespace qs
