// The timing the benchmark programs share.
#pragma once

#include <algorithm>
#include <chrono>

namespace qs::bench {

// Best of several timings in seconds, so that a preempted repetition does
// not count.
template <typename F>
double BestSeconds(int repetitions, F&& body) {
  using Clock = std::chrono::steady_clock;
  double best = 1e300;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = Clock::now();
    body();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace qs::bench
