// What the run sends to bring the caret back to [КУРСОР], in the fake
// input's log.
#pragma once

#include "fakes/fake_platform.h"

namespace qs::test {

// One press and release of Left per character, extended and without a scan
// code, then one key tag pause; nothing for none.
inline EventLog CaretLefts(long long characters) {
  if (characters == 0) return {};
  EventLog out;
  for (long long i = 0; i < characters; ++i) {
    out.push_back("Key 0x25 scan 0x00 flags 1");
    out.push_back("Key 0x25 scan 0x00 flags 3");
  }
  out.push_back("Pause 50");
  return out;
}

}  // namespace qs::test
