// One typing run: the pending text typed into the captured focus window,
// with its tags carried out.
#pragma once

#include <string_view>

#include "expansion/run_outcome.h"
#include "expansion/typist.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/typing.h"

namespace qs {

// What the hotkey captured: the foreground window, its GUI thread and the
// control that had the keyboard focus there.
struct TypingTarget {
  WindowHandle window = 0;
  ThreadId thread = 0;
  WindowHandle focus = 0;
};

// Types the text (the caller has already brought the target to the front),
// by posted characters, keyboard input or pastes as ChooseTypingWay decides
// for the target and the user's lists. Stops at the first step that does
// not complete and says why; a stop request ends it before anything more is
// sent. Once the whole text is typed, the caret goes back to its first
// [КУРСОР] (see CaretReturn); a run that ends early leaves it where it is.
// `notes`, when given, learns what the user should be told beside the outcome.
RunOutcome RunExpansion(std::string_view pendingText, const TypingTarget& target,
                        TypingPort& typing, ClipboardPort& clipboard, ClockPort& clock,
                        StopRequest stopRequested = {}, const ProgramLists& lists = {},
                        RunNotes* notes = nullptr);

}  // namespace qs
