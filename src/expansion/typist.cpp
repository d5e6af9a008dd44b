#include "expansion/typist.h"

#include <utility>

#include "expansion/keystrokes.h"
#include "platform/key_codes.h"

namespace qs {

namespace {

constexpr std::uint32_t kExtendedKey = 0x0001;
constexpr std::uint32_t kKeyUp = 0x0002;

// How long one round trip waits for the target's answer.
constexpr int kRoundTripTimeoutMs = 1000;

}  // namespace

Typist::Typist(TypingPort& typing, WindowHandle target, StopRequest stopRequested)
    : typing_(typing), target_(target), stopRequested_(std::move(stopRequested)) {}

RunOutcome Typist::TypeText(WindowHandle focus, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    PostResult result = typing_.PostChar(focus, byte);
    // A full queue drains as the target works through it, so wait a little
    // and post again; the wait handles our own messages, so the tray stays alive.
    for (int waited = 0; result == PostResult::QueueFull && waited < kQueueFullGiveUpMs;
         waited += kQueueFullRetryMs) {
      typing_.Pause(kQueueFullRetryMs);
      if (StopRequested()) return RunOutcome::Stopped;
      result = typing_.PostChar(focus, byte);
    }
    switch (result) {
      case PostResult::Ok:
        ++queued_;
        break;
      // A window of higher integrity refuses every character (UIPI), and a
      // queue that stays full will not take the rest: stop rather than type
      // a mangled text.
      case PostResult::AccessDenied:
      case PostResult::QueueFull:
        return RunOutcome::TargetRefused;
      // A focus window that is gone is passed over; the target window gone
      // as a whole ends the run.
      case PostResult::Failed:
        if (TargetGone()) return RunOutcome::TargetClosed;
        break;
    }
    typing_.ProcessMessages();
    if (StopRequested()) return RunOutcome::Stopped;
  }
  return RunOutcome::Completed;
}

// Keys go to whichever window has the focus: once the target is gone they
// would land in another program, so none is sent.
RunOutcome Typist::PressKey(std::uint8_t vk) {
  if (TargetGone()) return RunOutcome::TargetClosed;
  SendKeyTriple(vk);
  return PauseAfterKeyTag();
}

RunOutcome Typist::PressCtrlEnter() {
  if (TargetGone()) return RunOutcome::TargetClosed;
  SendKey(kVkControl, typing_.ScanCodeOf(kVkControl), 0);
  SendKeyTriple(kVkReturn);
  SendKey(kVkControl, typing_.ScanCodeOf(kVkControl), kKeyUp);
  return PauseAfterKeyTag();
}

// Each round trip takes the target through at most one more message, and
// the count knows how many we left there. A round trip that fails (a hung
// or vanished window) ends the wait.
RunOutcome Typist::CatchUp(WindowHandle queueOwner) {
  for (long long left = queued_ + 1; left > 0; --left) {
    if (!typing_.RoundTrip(queueOwner, kRoundTripTimeoutMs)) break;
    typing_.ProcessMessages();
    if (StopRequested()) return RunOutcome::Stopped;
  }
  queued_ = 0;
  return RunOutcome::Completed;
}

void Typist::SendKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) {
  typing_.KeyEvent(vk, scan, flags);
  queued_ += 2;
}

// Release, press, release, every one marked extended and without a scan
// code, Tab and Enter included: the sequence the receiving programs have
// always been sent. The leading release does nothing when the key is up.
void Typist::SendKeyTriple(std::uint8_t vk) {
  SendKey(vk, 0, kExtendedKey | kKeyUp);
  SendKey(vk, 0, kExtendedKey);
  SendKey(vk, 0, kExtendedKey | kKeyUp);
}

RunOutcome Typist::PauseAfterKeyTag() {
  typing_.Pause(kKeyTagPauseMs);
  return StopRequested() ? RunOutcome::Stopped : RunOutcome::Completed;
}

}  // namespace qs
