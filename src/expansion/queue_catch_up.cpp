#include "expansion/queue_catch_up.h"

namespace qs {

namespace {

// How long one round trip waits for the target's answer.
constexpr int kRoundTripTimeoutMs = 1000;

}  // namespace

RunOutcome CatchUpWithQueue(TypingPort& typing, WindowHandle queueOwner, long long queued,
                            const StopRequest& stopRequested, QueueCatchUp& state) {
  for (long long left = queued; left > 0; --left) {
    if (!typing.RoundTrip(queueOwner, kRoundTripTimeoutMs)) return RunOutcome::Completed;
    typing.ProcessMessages();
    if (StopAsked(stopRequested)) return RunOutcome::Stopped;
  }
  if (!state.repaintTells) return RunOutcome::Completed;
  typing.RequestRepaint(queueOwner);
  for (int waited = 0; typing.RepaintPending(queueOwner);) {
    if (waited >= kRepaintWaitMs) {
      state.repaintTells = false;
      break;
    }
    waited += typing.Pause(kRepaintPollMs);
    if (StopAsked(stopRequested)) return RunOutcome::Stopped;
  }
  return RunOutcome::Completed;
}

}  // namespace qs
