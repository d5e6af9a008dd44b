#include "settings/settings_watch.h"

#include "model/ascii_case.h"
#include "model/entry_model.h"
#include "settings/settings_file.h"

namespace qs {

namespace {

constexpr int kRetryLooks =
    SettingsWatch::kQuietRetryMs / static_cast<int>(TimerIntervalMs(TimerId::SettingsWatch));

bool Reads(const FilePort& files, XmlReaderPort& xml) {
  FileContents contents = files.ReadAll(SettingsPath(files));
  if (!contents.ok) return false;
  EntryModel scratch;
  return ReadSettingsBytes(xml, std::move(contents.bytes), scratch).empty();
}

}  // namespace

// The folder's listing gives the time and size without opening the file,
// which a sync tool may hold.
std::optional<FileStamp> SettingsStamp(const FilePort& files) {
  for (const FolderFile& file : files.ListFiles(files.ExecutableFolder())) {
    if (EqualsAsciiNoCase(file.name, kSettingsFileName)) return FileStamp{file.lastWrite, file.size};
  }
  return std::nullopt;
}

void SettingsWatch::Accept(std::optional<FileStamp> stamp) {
  known_ = stamp;
  tried_.reset();
  failedLooks_ = 0;
}

SettingsWatch::Verdict SettingsWatch::Look(const FilePort& files, XmlReaderPort& xml) {
  const std::optional<FileStamp> stamp = SettingsStamp(files);
  if (!stamp || stamp == known_) {
    tried_.reset();
    failedLooks_ = 0;
    return Verdict::Unchanged;
  }
  if (tried_) ++failedLooks_;
  // The same bytes as at the last try would fail again: only the time runs.
  if (stamp != tried_) {
    if (Reads(files, xml)) return Verdict::Reload;
    tried_ = stamp;
  }
  return failedLooks_ >= kRetryLooks ? Verdict::Reload : Verdict::Waiting;
}

bool SettingsWatch::ChangedElsewhere(const FilePort& files) const {
  const std::optional<FileStamp> stamp = SettingsStamp(files);
  return stamp && stamp != known_;
}

}  // namespace qs
