// The typing of a typed abbreviation: the abbreviation erased, the entry's
// text typed as a pick types it, then the key that ended the abbreviation,
// which the keyboard hook kept from the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "expansion/expansion_run.h"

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
inline constexpr int kHookPassSteps = 100;

// The target is the window the abbreviation was typed into, still in front.
RunOutcome RunAbbreviationExpansion(std::string_view text, const AbbreviationEdges& edges,
                                    const TypingTarget& target, TypingPort& typing,
                                    ClipboardPort& clipboard, ClockPort& clock,
                                    const InjectedKeyCount& passedHook,
                                    StopRequest stopRequested = {},
                                    std::string_view emulateIn = {});

}  // namespace qs
