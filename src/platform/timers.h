// The main window's timers.
#pragma once

namespace qs {

enum class TimerId {  // Timer1..Timer5
  Startup = 1,
  TrayHint = 2,
  Typing = 3,
  ClipboardPoll = 4,
  SettingsWatch = 5,
  SharedLibrary = 6,  // the look at the shared folder
};

// Every timer ticks each 100 ms but the watch on Settings.xml, which looks
// twice a second: soon enough for a change to show within a second, rarely
// enough to cost nothing.
constexpr unsigned TimerIntervalMs(TimerId id) {
  switch (id) {
    case TimerId::SettingsWatch: return 500;
    // A network share is looked at every two seconds: a change shows
    // within a few, and the folder is not hammered.
    case TimerId::SharedLibrary: return 2000;
    default: return 100;
  }
}

class TimerPort {
 public:
  virtual ~TimerPort() = default;
  virtual void SetTimerEnabled(TimerId id, bool enabled) = 0;
};

}  // namespace qs
