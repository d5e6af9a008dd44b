#include "expansion/typist.h"

#include <span>
#include <utility>

#include "expansion/caret_return.h"
#include "expansion/keystrokes.h"
#include "expansion/queue_catch_up.h"
#include "model/cp1251.h"
#include "platform/key_codes.h"

namespace qs {

namespace {

// The most events one character takes as keyboard input: a surrogate pair,
// each unit pressed and released.
constexpr std::size_t kLongestCharacter = 4;

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

char16_t UnitOf(char cp1251) {
  return static_cast<char16_t>(Cp1251CodePoint(static_cast<unsigned char>(cp1251)));
}

void AppendUnit(std::vector<KeyboardEvent>& events, char16_t unit) {
  events.push_back({0, unit, kKeyUnicode});
  events.push_back({0, unit, kKeyUnicode | kKeyUp});
}

}  // namespace

Typist::Typist(TypingPort& typing, WindowHandle target, TypingWay way,
               StopRequest stopRequested)
    : typing_(typing), target_(target), way_(way), stopRequested_(std::move(stopRequested)) {}

RunOutcome Typist::TypeText(WindowHandle focus, std::string_view text) {
  if (way_ == TypingWay::Paste) {
    // What a program pastes is taken as the clipboard's convention has it:
    // every line break CR LF.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' || text[i] == '\n') {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        stretch_ += u"\r\n";
      } else {
        stretch_.push_back(UnitOf(text[i]));
      }
    }
    typed_ += TypedCharacters(text);
    return StopRequested() ? RunOutcome::Stopped : RunOutcome::Completed;
  }
  if (way_ == TypingWay::Emulate) {
    std::u16string units;
    units.reserve(text.size());
    for (const char c : text) units.push_back(UnitOf(c));
    const RunOutcome outcome = Emulate(units);
    if (outcome == RunOutcome::Completed) typed_ += TypedCharacters(text);
    return outcome;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t unit = UnitOf(text[i]);
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      unit = LineBreakUnit(focus);
    }
    const RunOutcome outcome = PostCharacter(focus, {&unit, 1});
    if (outcome != RunOutcome::Completed) return outcome;
    ++typed_;
  }
  return RunOutcome::Completed;
}

// A multi-line edit takes CR and LF each as a line break of its own, so a
// line break of the text (CR LF, or a CR or LF alone) is posted as one
// character, the one the focus window takes as one line break. Asked once
// per focus window: the answer does not change meanwhile.
char16_t Typist::LineBreakUnit(WindowHandle focus) {
  if (!lineBreak_ || lineBreak_->focus != focus) {
    lineBreak_ = LineBreak{focus, typing_.LineBreakUnitFor(focus)};
  }
  return lineBreak_->unit;
}

RunOutcome Typist::TypeCharacter(WindowHandle focus, char32_t character) {
  char16_t units[2];
  std::size_t count = 1;
  if (character > 0xFFFF) {
    const char32_t above = character - 0x10000;
    units[0] = static_cast<char16_t>(0xD800 + (above >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + (above & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<char16_t>(character);
  }
  const std::u16string_view text(units, count);
  if (way_ == TypingWay::Paste) {
    stretch_ += text;
    ++typed_;
    return StopRequested() ? RunOutcome::Stopped : RunOutcome::Completed;
  }
  const RunOutcome outcome =
      way_ == TypingWay::Emulate ? Emulate(text) : PostCharacter(focus, text);
  if (outcome == RunOutcome::Completed) ++typed_;
  return outcome;
}

// The units of one character, posted; then the program's own messages.
RunOutcome Typist::PostCharacter(WindowHandle focus, std::u16string_view units) {
  for (const char16_t unit : units) {
    PostResult result = typing_.PostChar(focus, unit);
    // A full queue drains as the target works through it, so wait a little
    // and post again; the wait handles our own messages, so the tray stays alive.
    for (int waited = 0; result == PostResult::QueueFull && waited < kQueueFullGiveUpMs;) {
      waited += typing_.Pause(kQueueFullRetryMs);
      if (StopRequested()) return RunOutcome::Stopped;
      result = typing_.PostChar(focus, unit);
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
  }
  typing_.ProcessMessages();
  return StopRequested() ? RunOutcome::Stopped : RunOutcome::Completed;
}

// Each unit is pressed and released as a Unicode key; a line break (CR LF,
// or a CR or LF alone) is one press of Enter, which every program takes as
// a new line, where a typed CR or LF is not understood by all of them. The
// batches end between characters, so that a stop never leaves a key down
// or half a surrogate pair typed.
RunOutcome Typist::Emulate(std::u16string_view units) {
  if (const RunOutcome ready = BeforeFirstInput(); ready != RunOutcome::Completed) return ready;
  std::vector<KeyboardEvent> batch;
  batch.reserve(kInputBatchEvents);
  for (std::size_t i = 0; i < units.size();) {
    const char16_t unit = units[i];
    if (unit == u'\r' || unit == u'\n') {
      i += unit == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n' ? 2 : 1;
      // Asked once per run: the answer does not change meanwhile.
      if (!enterScan_) enterScan_ = typing_.ScanCodeOf(kVkReturn);
      batch.push_back({kVkReturn, *enterScan_, 0});
      batch.push_back({kVkReturn, *enterScan_, kKeyUp});
    } else if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      AppendUnit(batch, unit);
      AppendUnit(batch, units[i + 1]);
      i += 2;
    } else {
      AppendUnit(batch, unit);
      ++i;
    }
    if (batch.size() + kLongestCharacter > kInputBatchEvents) {
      if (const RunOutcome sent = SendBatch(batch); sent != RunOutcome::Completed) return sent;
      batch.clear();
    }
  }
  return batch.empty() ? RunOutcome::Completed : SendBatch(batch);
}

// Nothing goes out once the target is gone: keyboard input would land in
// whatever window is in front now. Input the system did not take (another
// program blocks it for a moment) is sent again, as a full queue is posted
// to again.
RunOutcome Typist::SendBatch(const std::vector<KeyboardEvent>& batch) {
  if (TargetGone()) return RunOutcome::TargetClosed;
  if (const RunOutcome front = TargetInFront(); front != RunOutcome::Completed) return front;
  std::span<const KeyboardEvent> rest(batch);
  rest = rest.subspan(typing_.SendKeyboard(rest));
  for (int waited = 0; !rest.empty();) {
    if (waited >= kQueueFullGiveUpMs) return RunOutcome::TargetRefused;
    waited += typing_.Pause(kQueueFullRetryMs);
    if (StopRequested()) return RunOutcome::Stopped;
    rest = rest.subspan(typing_.SendKeyboard(rest));
  }
  typing_.ProcessMessages();
  return StopRequested() ? RunOutcome::Stopped : RunOutcome::Completed;
}

// Once per run, before its first keyboard event. The system drops keyboard
// input aimed at a program of a higher integrity level without a word, but
// refuses our posted message openly. And a modifier the user still holds
// (the hotkey's Ctrl or Alt) would turn the text into shortcuts: its
// release is waited for, though not for ever.
RunOutcome Typist::BeforeFirstInput() {
  if (inputStarted_) return RunOutcome::Completed;
  inputStarted_ = true;
  if (target_ != 0 && typing_.ProbePost(target_) == PostResult::AccessDenied) {
    return RunOutcome::TargetRefused;
  }
  return WaitForModifiersReleased(typing_, stopRequested_) == ModifierWait::Stopped
             ? RunOutcome::Stopped
             : RunOutcome::Completed;
}

ModifierWait WaitForModifiersReleased(TypingPort& typing, const StopRequest& stopRequested) {
  for (int waited = 0; typing.ModifierKeyDown();) {
    if (waited >= kModifierWaitMs) return ModifierWait::StillHeld;
    waited += typing.Pause(kModifierPollMs);
    if (StopAsked(stopRequested)) return ModifierWait::Stopped;
  }
  return ModifierWait::Released;
}

RunOutcome Typist::PressKey(std::uint8_t vk) {
  if (const RunOutcome pasted = Flush(); pasted != RunOutcome::Completed) return pasted;
  if (const RunOutcome ready = BeforeKeys(); ready != RunOutcome::Completed) return ready;
  SendKeyTriple(vk);
  return PauseAfterKeyTag();
}

// The modifier carries its real scan code, asked for each of its events,
// and no extended flag.
RunOutcome Typist::PressChord(std::uint8_t modifier, std::uint8_t vk) {
  if (const RunOutcome pasted = Flush(); pasted != RunOutcome::Completed) return pasted;
  if (const RunOutcome ready = BeforeKeys(); ready != RunOutcome::Completed) return ready;
  SendKey(modifier, typing_.ScanCodeOf(modifier), 0);
  SendKeyTriple(vk);
  SendKey(modifier, typing_.ScanCodeOf(modifier), kKeyUp);
  return PauseAfterKeyTag();
}

// Keys go to whichever window has the focus: once the target is gone, or
// the user has gone over to another program, they would land there, so
// none is sent.
RunOutcome Typist::BeforeKeys() {
  if (TargetGone()) return RunOutcome::TargetClosed;
  if (way_ != TypingWay::Post) {
    if (const RunOutcome ready = BeforeFirstInput(); ready != RunOutcome::Completed) return ready;
  }
  return TargetInFront();
}

RunOutcome WaitForTargetInFront(TypingPort& typing, WindowHandle target,
                                const StopRequest& stopRequested) {
  if (target == 0) return RunOutcome::Completed;
  for (int waited = 0; typing.OtherProgramInFront(target);) {
    // A window that closes leaves the front too: that is no switch of the
    // user's to another program.
    if (!typing.WindowExists(target)) return RunOutcome::TargetClosed;
    if (waited >= kInFrontGraceMs) return RunOutcome::TargetLeft;
    waited += typing.Pause(kQueueFullRetryMs);
    if (StopAsked(stopRequested)) return RunOutcome::Stopped;
  }
  return RunOutcome::Completed;
}

RunOutcome Typist::TargetInFront() {
  return WaitForTargetInFront(typing_, target_, stopRequested_);
}

// Each round trip takes the target through at most one more message, and
// the count knows how many we left there. A round trip that fails (a hung
// or vanished window) ends the wait.
RunOutcome Typist::CatchUp(WindowHandle queueOwner) {
  const long long queued = queued_ + 1;
  queued_ = 0;
  return CatchUpWithQueue(typing_, queueOwner, queued, stopRequested_, catchUp_);
}

void Typist::SendKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) {
  typing_.KeyEvent(vk, scan, flags);
  queued_ += 2;
}

// Release, press, release, every one marked extended and without a scan
// code, Tab and Enter included: the sequence the receiving programs have
// always been sent. The leading release does nothing when the key is up.
void Typist::SendKeyTriple(std::uint8_t vk) {
  SendKey(vk, 0, kKeyExtended | kKeyUp);
  SendKey(vk, 0, kKeyExtended);
  SendKey(vk, 0, kKeyExtended | kKeyUp);
}

// One press and release of Left per character, extended and without a
// scan code as the arrow tags are sent, and no pause between them: the
// system's input keeps their order, and a key tag's pause each would hold
// a long tail for seconds. The one pause at the end gives the target its
// moment to take them, as after any key tag. Shift or Ctrl still held by
// the user would turn them into a selection or word jumps, and the next
// character typed would replace the selection: then the caret stays at the
// end of the text.
RunOutcome Typist::ReturnCaret(long long characters) {
  if (const RunOutcome pasted = Flush(); pasted != RunOutcome::Completed) return pasted;
  if (characters <= 0) return RunOutcome::Completed;
  switch (WaitForModifiersReleased(typing_, stopRequested_)) {
    case ModifierWait::Released: break;
    case ModifierWait::StillHeld: return RunOutcome::Completed;
    case ModifierWait::Stopped: return RunOutcome::Stopped;
  }
  if (const RunOutcome ready = BeforeKeys(); ready != RunOutcome::Completed) return ready;
  for (long long i = 0; i < characters; ++i) {
    SendKey(kVkLeft, 0, kKeyExtended);
    SendKey(kVkLeft, 0, kKeyExtended | kKeyUp);
  }
  return PauseAfterKeyTag();
}

RunOutcome Typist::PauseAfterKeyTag() {
  typing_.Pause(kKeyTagPauseMs);
  return StopRequested() ? RunOutcome::Stopped : RunOutcome::Completed;
}

// ---------------------------------------------------------------------------
// The paste way

RunOutcome Typist::Flush() {
  if (stretch_.empty()) return RunOutcome::Completed;
  const std::u16string text = std::move(stretch_);
  stretch_.clear();
  return Paste(text);
}

// The user's clipboard is saved first, and only a complete save lends it:
// what cannot be put back is never taken away. The text is offered, not
// placed, so the target's own request for it tells when it has it; only
// then, and a moment later, do the user's contents go back, whatever
// happens to the run meanwhile.
RunOutcome Typist::Paste(const std::u16string& text) {
  if (const RunOutcome ready = BeforeKeys(); ready != RunOutcome::Completed) return ready;
  const std::optional<SavedClipboard> saved = typing_.SaveClipboard();
  if (!saved) return TypeInsteadOfPasting(text);
  if (!typing_.OfferPaste(text)) {
    // A clipboard emptied before the offer failed gets its contents back;
    // one that could not be opened at all is only written over with the
    // same contents, if that.
    typing_.RestoreClipboard(*saved);
    return TypeInsteadOfPasting(text);
  }
  if (const RunOutcome sent = SendBatch(PasteChord()); sent != RunOutcome::Completed) {
    RestoreClipboard(*saved);
    return sent;
  }
  const PasteWait waited = WaitForPasteTaken();
  if (waited == PasteWait::Taken) typing_.Pause(kPasteSettleMs);
  RestoreClipboard(*saved);
  switch (waited) {
    case PasteWait::Taken: return StopRequested() ? RunOutcome::Stopped : RunOutcome::Completed;
    case PasteWait::NotTaken: return TypeInsteadOfPasting(text);
    case PasteWait::Stopped: return RunOutcome::Stopped;
    case PasteWait::TargetClosed: return RunOutcome::TargetClosed;
  }
  return RunOutcome::Completed;
}

Typist::PasteWait Typist::WaitForPasteTaken() {
  for (int waited = 0;;) {
    if (typing_.PasteTaken()) return PasteWait::Taken;
    if (waited >= kPasteWaitMs) return PasteWait::NotTaken;
    waited += typing_.Pause(kPastePollMs);
    if (StopRequested()) return PasteWait::Stopped;
    if (TargetGone()) return PasteWait::TargetClosed;
  }
}

// Another program may hold the clipboard a moment (a clipboard manager
// reacting to the change): tried again for a while.
void Typist::RestoreClipboard(const SavedClipboard& saved) {
  for (int waited = 0; !typing_.RestoreClipboard(saved);) {
    if (waited >= kRestoreGiveUpMs) {
      notes_.clipboardNotRestored = true;
      return;
    }
    waited += typing_.Pause(kRestoreRetryMs);
  }
}

// Keyboard input reaches every program that takes a paste.
RunOutcome Typist::TypeInsteadOfPasting(const std::u16string& text) {
  notes_.typedInsteadOfPasting = true;
  return Emulate(text);
}

// The modifier with its scan code, as a user's chord; Insert is an
// extended key.
std::vector<KeyboardEvent> Typist::PasteChord() {
  const std::uint8_t modifier = shiftInsert_ ? kVkShift : kVkControl;
  const std::uint8_t key = shiftInsert_ ? kVkInsert : kVkV;
  const std::uint32_t keyFlags = shiftInsert_ ? kKeyExtended : 0;
  const auto modifierScan = static_cast<std::uint16_t>(typing_.ScanCodeOf(modifier));
  const auto keyScan = static_cast<std::uint16_t>(typing_.ScanCodeOf(key));
  return {{modifier, modifierScan, 0},
          {key, keyScan, keyFlags},
          {key, keyScan, keyFlags | kKeyUp},
          {modifier, modifierScan, kKeyUp}};
}

}  // namespace qs
