// The pause after each key tag.
#pragma once

#include <cstdint>

namespace qs {

inline constexpr int kKeyTagPauseMs = 50;

}  // namespace qs
