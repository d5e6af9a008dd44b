// A property a fuzz target holds: a broken one stops the fuzzer with the
// input that broke it.
#pragma once

namespace qs::fuzz {

inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace qs::fuzz
