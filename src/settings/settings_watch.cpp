#include "settings/settings_watch.h"

#include <utility>

#include "model/ascii_case.h"
#include "settings/settings_file.h"

namespace qs {

namespace {

constexpr int kRetryLooks =
    SettingsWatch::kQuietRetryMs / static_cast<int>(TimerIntervalMs(TimerId::SettingsWatch));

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
  broken_.reset();
  reported_.reset();
  failing_ = false;
  failedLooks_ = 0;
}

// The file is read once, whole, and what the look read is what the program
// takes in: a second read could meet another program holding the file, or
// other bytes.
SettingsWatch::Look SettingsWatch::LookAt(const FilePort& files, XmlReaderPort& xml) {
  const std::optional<FileStamp> stamp = SettingsStamp(files);
  if (!stamp || stamp == known_) {
    failing_ = false;
    failedLooks_ = 0;
    return {};
  }
  if (failing_ && failedLooks_ < kRetryLooks) ++failedLooks_;
  // The same bytes as at the last try would fail again: only the time runs.
  if (stamp != broken_) {
    FileContents contents = files.ReadAll(SettingsPath(files));
    if (contents.ok) {
      Look look{Verdict::Reload, stamp, EntryModel{}};
      if (ReadSettingsBytes(xml, std::move(contents.bytes), look.read).empty()) return look;
      broken_ = stamp;
    }
    failing_ = true;
  }
  if (failedLooks_ < kRetryLooks || stamp == reported_) return {Verdict::Waiting};
  // A later change has its own quiet time.
  reported_ = stamp;
  failing_ = false;
  failedLooks_ = 0;
  return {Verdict::Report};
}

bool SettingsWatch::ChangedElsewhere(const FilePort& files) const {
  const std::optional<FileStamp> stamp = SettingsStamp(files);
  return stamp && stamp != known_;
}

}  // namespace qs
