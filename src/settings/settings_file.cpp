#include "settings/settings_file.h"

#include "model/cp1251.h"
#include "model/handler_error.h"
#include "settings/settings_messages.h"

namespace qs {

namespace {

// More copies than anyone keeps; it also ends the search on a file system
// that answers every look with "something is there".
constexpr int kMaxBrokenCopies = 1000;

struct BrokenCopy {
  std::string path;
  FileResult result;
};

// Keeps the broken file where no later save overwrites it, and no earlier
// copy is lost: the first free name of Settings.xml.bad, .bad2, .bad3 and
// so on. A copy that already holds these very bytes (the same file seen at
// an earlier load) serves again.
BrokenCopy KeepBrokenCopy(FilePort& files, const std::string& path) {
  const FileContents broken = files.ReadAll(path);
  for (int n = 1; n <= kMaxBrokenCopies; ++n) {
    std::string copyPath = path + ".bad";
    if (n > 1) copyPath += std::to_string(n);
    switch (files.KindOf(copyPath)) {
      case PathKind::Missing: {
        FileResult copied = files.CopyFile(path, copyPath);
        return {std::move(copyPath), std::move(copied)};
      }
      case PathKind::File:
      case PathKind::ReadOnlyFile: {
        const FileContents earlier = files.ReadAll(copyPath);
        if (broken.ok && earlier.ok && earlier.bytes == broken.bytes) {
          return {std::move(copyPath), {true, {}}};
        }
        break;
      }
      case PathKind::Folder:
      case PathKind::Unknown:
        break;
    }
  }
  return {path + ".bad", {false, std::string("все имена для копий заняты"_cp1251)}};
}

}  // namespace

std::string SettingsPath(const FilePort& files) {
  return files.ExecutableFolder() + kSettingsFileName;
}

bool SettingsFilePresent(const FilePort& files) {
  return files.KindOf(SettingsPath(files)) != PathKind::Missing;
}

std::string ReadSettingsBytes(XmlReaderPort& xml, std::string bytes, EntryModel& model) {
  XmlParseResult parsed = xml.Parse(std::move(bytes));
  if (!parsed.ok) return std::move(parsed.error);
  try {
    ReadSettingsTree(parsed.root, model);
  } catch (const HandlerError& e) {
    return e.what();
  }
  return {};
}

LoadResult ReadSettingsFile(FilePort& files, XmlReaderPort& xml, EntryModel& model) {
  const std::string path = SettingsPath(files);
  switch (files.KindOf(path)) {
    case PathKind::Missing:
      return {LoadStatus::Missing, {}};
    case PathKind::Folder:
      return {LoadStatus::Failed, UnreadableFileMessage(path, FolderInPlaceReason())};
    case PathKind::File:
    case PathKind::ReadOnlyFile:
    case PathKind::Unknown:
      break;  // the read tells
  }

  FileContents contents = files.ReadAll(path);
  // The file may be fine and only held by another program: no copy is made.
  if (!contents.ok) return {LoadStatus::Failed, UnreadableFileMessage(path, contents.error)};

  // Moved in: the reader parses the file's own buffer and nothing else keeps it.
  const std::string problem = ReadSettingsBytes(xml, std::move(contents.bytes), model);
  if (problem.empty()) return {LoadStatus::Loaded, {}};

  const BrokenCopy copy = KeepBrokenCopy(files, path);
  return {LoadStatus::Failed, BrokenFileMessage(path, problem, copy.path, copy.result)};
}

FileResult SaveSettingsFile(FilePort& files, const EntryModel& model) {
  const std::string path = SettingsPath(files);
  const PathKind kind = files.KindOf(path);
  // A read-only file is the user's way of protecting it.
  if (kind == PathKind::ReadOnlyFile) return {false, SaveFailedMessage(path, ReadOnlyReason(), true)};
  if (kind == PathKind::Folder) return {false, SaveFailedMessage(path, FolderInPlaceReason(), false)};
  const FileResult written = files.ReplaceAtomically(path, WriteSettingsXml(model));
  if (written.ok) return written;
  return {false, SaveFailedMessage(path, written.error, kind == PathKind::File)};
}

}  // namespace qs
