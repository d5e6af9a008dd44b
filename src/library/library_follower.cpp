#include "library/library_follower.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "library/offline_copy.h"
#include "model/ascii_case.h"

namespace qs {

namespace {

// A path with backslashes and a trailing one, to compare folders by prefix.
std::string FolderForm(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

// True when `path` names something in `folder` or below it. Letter case
// counts for nothing, as on Windows (for Latin letters; a share whose path
// differs in the case of other letters alone is taken as another).
bool IsUnder(const std::string& path, const std::string& folder) {
  const std::string f = FolderForm(folder);
  const std::string p = FolderForm(path);
  return p.size() >= f.size() && EqualsAsciiNoCase(std::string_view(p).substr(0, f.size()), f);
}

}  // namespace

LibraryFollower::LibraryFollower(SharedFolderPort& folder, FilePort& files, std::string folderPath,
                                 std::string offlineCopyPath)
    : folder_(folder),
      files_(files),
      folderPath_(std::move(folderPath)),
      offlineCopyPath_(std::move(offlineCopyPath)) {}

LibraryLook LibraryFollower::Look() {
  LibraryLook look;
  if (folderPath_.empty()) return look;
  if (!started_) {
    started_ = true;
    ReadOfflineCopy(look);
  }
  auto takeFinished = [&] {
    std::optional<FolderLook> finished = folder_.TakeLook();
    if (!finished) return false;
    lookUnderWay_ = false;
    Apply(std::move(*finished), look);
    return true;
  };
  // A port that answers at once (or a look that ended between two ticks)
  // is taken in the same call that asked for it.
  const bool taken = takeFinished();
  if (!lookUnderWay_) {
    folder_.RequestLook(folderPath_, KnownStamps());
    lookUnderWay_ = true;
  }
  if (!taken) takeFinished();
  return look;
}

// Each file's copy is read as the file itself was; one that does not read
// is passed over.
void LibraryFollower::ReadOfflineCopy(LibraryLook& look) {
  if (!files_.Exists(offlineCopyPath_)) return;
  const FileContents contents = files_.ReadAll(offlineCopyPath_);
  if (!contents.ok) return;
  std::optional<OfflineCopy> copy = qs::ReadOfflineCopy(contents.bytes);
  // A copy of another folder's library says nothing about this one.
  if (!copy || FolderForm(copy->folder) != FolderForm(folderPath_)) return;
  const std::string copies = OfflineCopyFolder(offlineCopyPath_);
  for (const FolderFile& stamp : copy->files) {
    const FileContents file = files_.ReadAll(copies + stamp.name);
    if (!file.ok) continue;
    SharedFileRead read = ReadSharedFile(stamp, file.bytes);
    if (read.ok) library_.files.push_back(std::move(read.file));
  }
  std::sort(library_.files.begin(), library_.files.end(), LibraryOrder);
  look.changed = !library_.files.empty();
}

std::vector<FolderFile> LibraryFollower::KnownStamps() const {
  std::vector<FolderFile> known;
  known.reserve(library_.files.size() + failures_.size());
  for (const SharedFile& file : library_.files) known.push_back(file.stamp);
  for (const auto& [name, failure] : failures_) {
    if (failure.settled) known.push_back(failure.stamp);
  }
  return known;
}

void LibraryFollower::Apply(FolderLook folderLook, LibraryLook& look) {
  look.reached = folderLook.reached;
  // An unreachable folder, or one listed only in part, keeps the library.
  if (!folderLook.reached) return;
  bool fromFolder = false;
  CopyChanges copyChanges;

  std::unordered_map<std::string, std::size_t> held;
  for (std::size_t i = 0; i < library_.files.size(); ++i) held.emplace(library_.files[i].stamp.name, i);
  std::vector<SharedFile> next;
  next.reserve(folderLook.files.size());
  std::unordered_set<std::string> listed;
  auto keepHeld = [&](const std::string& name) {
    if (const auto it = held.find(name); it != held.end()) {
      next.push_back(std::move(library_.files[it->second]));
    }
  };

  for (LookedFile& f : folderLook.files) {
    const std::string& name = f.stamp.name;
    if (!IsLibraryFileName(name) || !listed.insert(name).second) continue;
    if (!f.wasRead) {
      keepHeld(name);
      continue;
    }
    if (!f.contents.ok) {
      // Held by another program, say: read again at the next look.
      Failed(f.stamp, std::move(f.contents.error), false, look);
      keepHeld(name);
      continue;
    }
    SharedFileRead read = ReadSharedFile(f.stamp, f.contents.bytes);
    if (!read.ok) {
      Failed(f.stamp, std::move(read.error), true, look);
      keepHeld(name);
      continue;
    }
    failures_.erase(name);
    next.push_back(std::move(read.file));
    copyChanges.written.emplace_back(name, std::move(f.contents.bytes));
    fromFolder = true;
    look.changedFiles.push_back(name);
  }
  for (const auto& [name, index] : held) {
    if (!listed.count(name)) {  // removed
      fromFolder = true;
      copyChanges.removed.push_back(name);
    }
  }
  std::erase_if(failures_, [&](const auto& item) { return !listed.count(item.first); });

  std::sort(next.begin(), next.end(), LibraryOrder);
  library_.files = std::move(next);
  // The copy follows what came from the folder; a start that found it as
  // the copy held it does not write it again.
  if (fromFolder) {
    look.changed = true;
    WriteOfflineCopy(copyChanges, look);
  }
}

// A version that fails once may be a file caught while it was written (its
// time is not always updated before the writer closes it): it is tried
// once more and told about only when it fails again. A version that read
// but did not parse twice is left alone until it changes; one that could
// not be read at all is tried at every look.
void LibraryFollower::Failed(const FolderFile& stamp, std::string reason, bool settles,
                             LibraryLook& look) {
  Failure& failure = failures_[stamp.name];
  if (!SameStamp(failure.stamp, stamp)) failure = Failure{stamp};
  ++failure.times;
  if (failure.times < 2) return;
  if (settles) failure.settled = true;
  if (!failure.told) {
    failure.told = true;
    look.problems.push_back({stamp.name, std::move(reason)});
  }
}

// The changed files' copies first, then the list: a list never names a
// copy that is not there yet.
void LibraryFollower::WriteOfflineCopy(const CopyChanges& changes, LibraryLook& look) {
  if (IsUnder(offlineCopyPath_, folderPath_)) return;  // nothing is written under the folder
  const std::string copies = OfflineCopyFolder(offlineCopyPath_);
  FileResult result = files_.CreateFolder(copies.substr(0, copies.size() - 1));
  for (const auto& [name, bytes] : changes.written) {
    if (!result.ok) break;
    result = files_.ReplaceAtomically(copies + name, bytes);
  }
  if (result.ok) {
    OfflineCopy list{folderPath_, {}};
    for (const SharedFile& file : library_.files) list.files.push_back(file.stamp);
    result = files_.ReplaceAtomically(offlineCopyPath_, qs::WriteOfflineCopy(list));
  }
  if (!result.ok) {
    look.offlineCopyError = result.error;
    return;
  }
  // A removed file's copy is no longer listed; one that stays is harmless.
  for (const std::string& name : changes.removed) files_.Remove(copies + name);
}

}  // namespace qs
