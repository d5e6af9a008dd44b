#include "expansion/abbreviation_run.h"

#include "expansion/queue_catch_up.h"
#include "expansion/typist.h"
#include "platform/key_codes.h"

namespace qs {

namespace {

std::uint8_t VirtualKeyOf(EndingKey key) {
  switch (key) {
    case EndingKey::Space: return kVkSpace;
    case EndingKey::Tab: return kVkTab;
    case EndingKey::Enter: return kVkReturn;
  }
  return kVkSpace;
}

// A key whose every character is one a text holds; a control character
// (Backspace's, Enter's, Esc's) is the key's doing, not text.
bool IsPrintable(const KeyText& text) {
  if (text.kind != KeyText::Kind::Characters || text.count == 0) return false;
  for (std::uint8_t i = 0; i < text.count && i < text.characters.size(); ++i) {
    const char32_t c = text.characters[i];
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
  }
  return true;
}

// Keys go to whichever window has the focus: once the target is gone, or
// another program is in front, they would land there, so none is sent. A
// Ctrl the user holds would make a Backspace Ctrl+Backspace (a whole word
// gone) and the ending key a command: its release is waited for.
RunOutcome BeforeKeys(TypingPort& typing, const TypingTarget& target, const StopRequest& stop) {
  if (!typing.WindowExists(target.window)) return RunOutcome::TargetClosed;
  if (const RunOutcome front = WaitForTargetInFront(typing, target.window, stop);
      front != RunOutcome::Completed) {
    return front;
  }
  return WaitForModifiersReleased(typing, stop) == ModifierWait::Stopped ? RunOutcome::Stopped
                                                                        : RunOutcome::Completed;
}

// Our own key events reach the target only once our keyboard hook has let
// them through (the system holds every key until the hook has answered):
// waited for until the hook has passed `passedAfter` of them, though not
// for ever (the hook may have been removed meanwhile).
RunOutcome WaitForHookPass(TypingPort& typing, const InjectedKeyCount& passedHook,
                           std::uint64_t passedAfter, const StopRequest& stop) {
  for (int waited = 0; waited < kHookPassWaitMs && passedHook && passedHook() < passedAfter;) {
    waited += typing.Pause(kHookPassStepMs);
    if (StopAsked(stop)) return RunOutcome::Stopped;
  }
  return RunOutcome::Completed;
}

// A press and a release with the key's scan code, as the keyboard sends
// them: the target's TranslateMessage makes the Backspace, space or Enter
// character of it, as it would of the user's key. Returns the events sent.
int PressKey(TypingPort& typing, std::uint8_t vk) {
  const std::uint8_t scan = typing.ScanCodeOf(vk);
  typing.KeyEvent(vk, scan, 0);
  typing.KeyEvent(vk, scan, kKeyUp);
  return 2;
}

// The text's characters are posted, and a window takes its posted messages
// before its input: they would overtake Backspaces still on their way. So
// the erase first passes our own keyboard hook, then the target works
// through it, every key event perhaps two messages (the key and its
// character).
RunOutcome WaitForErase(TypingPort& typing, const TypingTarget& target, int keyEvents,
                        std::uint64_t passedBefore, const InjectedKeyCount& passedHook,
                        const StopRequest& stop) {
  const std::uint64_t passedAfter = passedBefore + static_cast<std::uint64_t>(keyEvents);
  if (WaitForHookPass(typing, passedHook, passedAfter, stop) == RunOutcome::Stopped) {
    return RunOutcome::Stopped;
  }
  const WindowHandle queueOwner = target.focus != 0 ? target.focus : target.window;
  QueueCatchUp catchUp;
  return CatchUpWithQueue(typing, queueOwner, 2 * keyEvents + 1, stop, catchUp);
}

}  // namespace

RunOutcome RunAbbreviationExpansion(std::string_view text, const AbbreviationEdges& edges,
                                    const TypingTarget& target, TypingPort& typing,
                                    ClipboardPort& clipboard, ClockPort& clock,
                                    const InjectedKeyCount& passedHook, HeldKeysPort* held,
                                    StopRequest stopRequested, const ProgramLists& lists,
                                    RunNotes* notes) {
  if (const RunOutcome ready = BeforeKeys(typing, target, stopRequested);
      ready != RunOutcome::Completed) {
    return ready;
  }
  // Asked last thing before the erase: a key let through since would be
  // what the Backspaces take.
  if (held && !held->HoldIntact()) {
    PressKey(typing, VirtualKeyOf(edges.ending));
    return RunOutcome::Completed;
  }
  const std::uint64_t passedBefore = passedHook ? passedHook() : 0;
  int keyEvents = 0;
  for (std::size_t i = 0; i < edges.erase; ++i) keyEvents += PressKey(typing, kVkBack);
  if (keyEvents > 0) {
    const RunOutcome erased =
        WaitForErase(typing, target, keyEvents, passedBefore, passedHook, stopRequested);
    if (erased != RunOutcome::Completed) return erased;
  }

  const RunOutcome typed =
      RunExpansion(text, target, typing, clipboard, clock, stopRequested, lists, notes);
  if (typed != RunOutcome::Completed) return typed;

  // An injected key is taken after every character posted before it, and
  // after the text's own keys: it lands behind the whole text.
  if (const RunOutcome ready = BeforeKeys(typing, target, stopRequested);
      ready != RunOutcome::Completed) {
    return ready;
  }
  PressKey(typing, VirtualKeyOf(edges.ending));
  return RunOutcome::Completed;
}

std::vector<KeyboardEvent> HeldKeyEvents(const std::vector<HookedKey>& keys) {
  std::vector<KeyboardEvent> events;
  for (const HookedKey& key : keys) {
    if (!IsPrintable(key.text)) {
      const std::uint32_t extended = key.extended ? kKeyExtended : 0;
      events.push_back({key.vk, key.scan, extended});
      events.push_back({key.vk, key.scan, extended | kKeyUp});
      continue;
    }
    for (std::uint8_t i = 0; i < key.text.count; ++i) {
      char32_t c = key.text.characters[i];
      char16_t units[2] = {static_cast<char16_t>(c), 0};
      int count = 1;
      if (c >= 0x10000) {
        c -= 0x10000;
        units[0] = static_cast<char16_t>(0xD800 + (c >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        count = 2;
      }
      for (int u = 0; u < count; ++u) {
        events.push_back({0, units[u], kKeyUnicode});
        events.push_back({0, units[u], kKeyUnicode | kKeyUp});
      }
    }
  }
  return events;
}

void ReleaseHeldKeys(HeldKeysPort& held, TypingPort& typing, const InjectedKeyCount& passedHook,
                     bool deliver) {
  for (std::vector<HookedKey> keys = held.TakeHeldKeys(); !keys.empty();
       keys = held.TakeHeldKeys()) {
    if (!deliver) continue;
    const std::vector<KeyboardEvent> events = HeldKeyEvents(keys);
    const std::uint64_t before = passedHook ? passedHook() : 0;
    const std::size_t sent = typing.SendKeyboard(events);
    WaitForHookPass(typing, passedHook, before + sent, {});
  }
}

}  // namespace qs
