// Settings.xml changed by another program (a sync tool, an editor, another
// copy of the program writing to a shared folder) while the settings window
// is closed: the main window looks at the file on a timer, and takes in
// what a look has read whole.
#pragma once

#include <cstdint>
#include <optional>

#include "model/entry_model.h"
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
  // tried again quietly for this long before the user is told.
  static constexpr int kQuietRetryMs = 10'000;

  enum class Verdict {
    Unchanged,
    Waiting,  // changed, and has not read yet
    Reload,   // changed, and read without error: the look holds what it read
    Report,   // changed, and has not read for kQuietRetryMs: tell the user, once
  };
  struct Look {
    Verdict verdict = Verdict::Unchanged;
    std::optional<FileStamp> stamp;  // the state read (Reload)
    EntryModel read;                 // the file's entries, groups and options (Reload)
  };

  // The program reads or writes the file as it stands: later looks measure
  // change from here. Taken before the read, so that a change made during it
  // is still seen.
  void Accept(std::optional<FileStamp> stamp);
  // One look at the file, one tick of TimerId::SettingsWatch. A missing file
  // is no change: its return is. A file that could not be opened (another
  // program holding it for a moment) is read again at the next look; one
  // that was read and does not parse only when it changes again, and once
  // reported, it waits for that change.
  Look LookAt(const FilePort& files, XmlReaderPort& xml);
  // Settings.xml is there and is no longer what the program last read or
  // wrote: somebody else wrote it meanwhile.
  bool ChangedElsewhere(const FilePort& files) const;

 private:
  std::optional<FileStamp> known_;
  std::optional<FileStamp> broken_;    // a changed state that was read and did not parse
  std::optional<FileStamp> reported_;  // the changed state the user was last told about
  bool failing_ = false;               // the change has failed to read so far
  int failedLooks_ = 0;                // looks since it first failed
};

}  // namespace qs
