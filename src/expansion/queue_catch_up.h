// Characters are posted, keys are injected, and a window takes its posted
// messages before its input: characters posted while keys still wait in the
// target's queue would overtake them. So after keys, before the next
// character, the run lets the target work through everything it was given.
#pragma once

#include "expansion/run_outcome.h"
#include "platform/typing.h"

namespace qs {

// How long the target's repaint is waited for, in steps, once the round
// trips are done. A window that paints no sooner does not clear what is
// marked for repainting (it paints without BeginPaint), and is not asked
// again in the same run.
inline constexpr int kRepaintPollMs = 2;
inline constexpr int kRepaintWaitMs = 1000;

struct QueueCatchUp {
  // False once a window has not repainted within kRepaintWaitMs.
  bool repaintTells = true;
};

// One round trip per message left in the queue of `queueOwner`'s thread
// (`queued`, an upper bound); a round trip takes the target through at
// most one of them, but may take it through none when the target answers
// twice on its way to the next. So then the window is marked for repainting
// and its repaint waited for, which its thread does only with nothing
// posted and no input left. Completed also when the window stops answering
// (the run's next step finds out whether it is gone).
RunOutcome CatchUpWithQueue(TypingPort& typing, WindowHandle queueOwner, long long queued,
                            const StopRequest& stopRequested, QueueCatchUp& state);

}  // namespace qs
