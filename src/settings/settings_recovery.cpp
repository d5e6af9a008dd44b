#include "settings/settings_recovery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/entry_model.h"
#include "settings/settings_file.h"

namespace qs {

namespace {

// The leftovers of saves, newest first: the last save the user asked for.
std::vector<FolderFile> SaveLeftovers(const FilePort& files) {
  std::vector<FolderFile> leftovers = files.ListFiles(files.ExecutableFolder());
  std::erase_if(leftovers, [](const FolderFile& file) {
    return !IsReplaceLeftover(kSettingsFileName, file.name);
  });
  std::sort(leftovers.begin(), leftovers.end(), [](const FolderFile& a, const FolderFile& b) {
    return a.lastWrite != b.lastWrite ? a.lastWrite > b.lastWrite : a.name > b.name;
  });
  return leftovers;
}

// A complete document reads without error; a write cut short does not.
bool IsComplete(XmlReaderPort& xml, const FileContents& contents) {
  if (!contents.ok) return false;
  EntryModel scratch;
  return ReadSettingsBytes(xml, contents.bytes, scratch).empty();
}

}  // namespace

SettingsRecovery RecoverSettingsFolder(FilePort& files, XmlReaderPort& xml) {
  const std::string folder = files.ExecutableFolder();
  const std::string path = SettingsPath(files);
  const std::vector<FolderFile> leftovers = SaveLeftovers(files);
  SettingsRecovery recovery;
  std::string keep;
  if (!leftovers.empty() && files.KindOf(path) == PathKind::Missing) {
    for (const FolderFile& leftover : leftovers) {
      const FileContents contents = files.ReadAll(folder + leftover.name);
      if (!IsComplete(xml, contents)) continue;
      recovery.restored = files.ReplaceAtomically(path, contents.bytes).ok;
      if (!recovery.restored) keep = leftover.name;  // the only copy of those settings
      break;
    }
  }
  for (const FolderFile& leftover : leftovers) {
    // One that cannot go now goes at the next start.
    if (leftover.name != keep) files.Remove(folder + leftover.name);
  }
  return recovery;
}

}  // namespace qs
