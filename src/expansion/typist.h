// What a typing run sends, and the waits between: characters posted to the
// focus window, keys injected into the system's input, pauses. It counts
// what it has left in the target's queue, so the run can wait for the
// target to catch up, and it ends the run when the target window is gone or
// when the run's owner asks it to stop.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "expansion/run_outcome.h"
#include "platform/typing.h"

namespace qs {

// How long a full message queue is waited for, in steps, before the run
// gives up on the window.
inline constexpr int kQueueFullRetryMs = 10;
inline constexpr int kQueueFullGiveUpMs = 2000;

// Asked each time the program's own messages have been handled, since that
// is where a «Выход» or the end of the session arrives: true once the run
// must end. An empty one never stops a run.
using StopRequest = std::function<bool()>;

class Typist {
 public:
  // `target` is the captured foreground window whose closing ends the run.
  Typist(TypingPort& typing, WindowHandle target, StopRequest stopRequested);

  // Posts one WM_CHAR per Windows-1251 byte to `focus`, handling the
  // program's own messages after each. TargetRefused at the first character
  // the window refused (access denied, or a queue that stayed full).
  RunOutcome TypeText(WindowHandle focus, std::string_view text);
  // Release, press, release of the key, then the pause.
  RunOutcome PressKey(std::uint8_t vk);
  // Ctrl down, Enter as PressKey sends it, Ctrl up, then the pause.
  RunOutcome PressCtrlEnter();
  // Lets the target work through what the run has sent it since the last
  // catch-up; `queueOwner` is the window whose thread takes it.
  RunOutcome CatchUp(WindowHandle queueOwner);

 private:
  void SendKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags);
  void SendKeyTriple(std::uint8_t vk);
  RunOutcome PauseAfterKeyTag();
  bool StopRequested() const { return stopRequested_ && stopRequested_(); }
  bool TargetGone() { return target_ != 0 && !typing_.WindowExists(target_); }

  TypingPort& typing_;
  const WindowHandle target_;
  StopRequest stopRequested_;
  // Posted characters, and key events counted twice since the target may
  // turn a key press into a posted character.
  long long queued_ = 0;
};

}  // namespace qs
