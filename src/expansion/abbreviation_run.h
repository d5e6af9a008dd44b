// The typing of a typed abbreviation: the abbreviation erased, the entry's
// text typed as a pick types it, then the key that ended the abbreviation,
// which the keyboard hook kept from the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "expansion/expansion_run.h"
#include "platform/keyboard_hook.h"

namespace qs {

enum class EndingKey { Space, Tab, Enter };

struct AbbreviationEdges {
  std::size_t erase = 0;  // characters the user typed: one Backspace each
  EndingKey ending = EndingKey::Space;
  friend bool operator==(const AbbreviationEdges&, const AbbreviationEdges&) = default;
};

// The number of injected key events the keyboard hook has let through so
// far. Ours pass it too, and only then go on to the target.
using InjectedKeyCount = std::function<std::uint64_t()>;

// How long the erase may take to pass the hook before the run goes on
// without knowing (the hook may have been removed meanwhile).
inline constexpr int kHookPassStepMs = 2;
inline constexpr int kHookPassWaitMs = 200;

// The user's keys the keyboard hook holds from an abbreviation's match
// until its run has typed the ending key: typed in that gap, they would
// reach the field before the erase, and the erase would take them.
class HeldKeysPort {
 public:
  virtual ~HeldKeysPort() = default;
  // Every key typed since the match is still held: the abbreviation still
  // stands right before the caret. False once the hold has ended early.
  virtual bool HoldIntact() = 0;
  // The key presses held so far, in order; none left ends the hold.
  virtual std::vector<HookedKey> TakeHeldKeys() = 0;
};

// The target is the window the abbreviation was typed into, still in front.
// A hold that ended early leaves the field changed behind the abbreviation:
// nothing is erased or typed then but the ending key.
RunOutcome RunAbbreviationExpansion(std::string_view text, const AbbreviationEdges& edges,
                                    const TypingTarget& target, TypingPort& typing,
                                    ClipboardPort& clipboard, ClockPort& clock,
                                    const InjectedKeyCount& passedHook, HeldKeysPort* held,
                                    StopRequest stopRequested = {},
                                    const ProgramLists& lists = {}, RunNotes* notes = nullptr);

// The keyboard events that type the held key presses again: characters as
// Unicode keys (the modifiers held now do not change them), a key that
// types none as its own key.
std::vector<KeyboardEvent> HeldKeyEvents(const std::vector<HookedKey>& keys);

// Sends the held keys as the program's own input, in order, until none is
// left and the hold has ended; each batch passes the hook before the next
// is taken, so that a key held meanwhile is not overtaken. With `deliver`
// false they are taken and dropped (their window is gone from the front).
void ReleaseHeldKeys(HeldKeysPort& held, TypingPort& typing, const InjectedKeyCount& passedHook,
                     bool deliver = true);

}  // namespace qs
