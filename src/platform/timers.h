// The main window's timers.
#pragma once

namespace qs {

enum class TimerId {  // Timer1..Timer5
  Startup = 1,
  TrayHint = 2,
  Typing = 3,
  ClipboardPoll = 4,
  SettingsWatch = 5,
};

// Every timer ticks each 100 ms but the watch on Settings.xml, which looks
// twice a second: soon enough for a change to show within a second, rarely
// enough to cost nothing.
constexpr unsigned TimerIntervalMs(TimerId id) { return id == TimerId::SettingsWatch ? 500 : 100; }

class TimerPort {
 public:
  virtual ~TimerPort() = default;
  virtual void SetTimerEnabled(TimerId id, bool enabled) = 0;
};

}  // namespace qs
