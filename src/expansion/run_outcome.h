// How a typing run, or one step of it, ended.
#pragma once

#include <functional>

namespace qs {

enum class RunOutcome {
  Completed,
  TargetRefused,         // the window refused our characters (access denied, or its queue stayed full)
  ClipboardUnavailable,  // a clipboard tag could not open the clipboard; the rest was not typed
  TargetClosed,          // the target window was closed while the run typed into it
  TargetLeft,            // another program came to the front, where keys would land
  // The run's owner asked it to stop: the program is ending, or the
  // settings window opened.
  Stopped,
};

// Asked each time the program's own messages have been handled, since that
// is where a «Выход» or the end of the session arrives: true once the run
// must end. An empty one never stops a run.
using StopRequest = std::function<bool()>;

inline bool StopAsked(const StopRequest& stop) { return stop && stop(); }

}  // namespace qs
