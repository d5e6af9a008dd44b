// Settings.xml changed by another program (a sync tool, an editor, another
// copy of the program writing to a shared folder) while the settings window
// is closed: the main window looks at the file on a timer and runs the
// reload routine when this says so.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/files.h"
#include "platform/timers.h"
#include "platform/xml_reader.h"

namespace qs {

// What tells one state of the file from another.
struct FileStamp {
  std::int64_t lastWrite = 0;
  std::uint64_t size = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Settings.xml's stamp; none when there is no such file.
std::optional<FileStamp> SettingsStamp(const FilePort& files);

class SettingsWatch {
 public:
  // A changed file that does not read yet (a sync tool still writing it) is
  // tried again quietly for this long before the reload reports it.
  static constexpr int kQuietRetryMs = 10'000;

  enum class Verdict { Unchanged, Waiting, Reload };

  // The program reads or writes the file as it stands: later looks measure
  // change from here. Taken before the read, so that a change made during it
  // is still seen.
  void Accept(std::optional<FileStamp> stamp);
  // One look at the file, one tick of TimerId::SettingsWatch. Reload when it changed and reads without error,
  // or when it has not read for kQuietRetryMs; Waiting while it has not.
  // A missing file is no change: its return is.
  Verdict Look(const FilePort& files, XmlReaderPort& xml);
  // Settings.xml is there and is no longer what the program last read or
  // wrote: somebody else wrote it meanwhile.
  bool ChangedElsewhere(const FilePort& files) const;

 private:
  std::optional<FileStamp> known_;
  std::optional<FileStamp> tried_;  // the last changed state that did not read
  int failedLooks_ = 0;             // looks since the change first failed to read
};

}  // namespace qs
