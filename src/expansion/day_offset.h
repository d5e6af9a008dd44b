// A day offset written after a date tag's name: [ДД.ММ.ГГГГ+3], [Дата словами-1].
#pragma once

#include <optional>
#include <string_view>

namespace qs {

// A hundred years either way.
inline constexpr int kMaxDayOffset = 36500;

struct DayOffsetName {
  std::string_view base;  // the name before the sign
  int days;               // -kMaxDayOffset..-1 or 1..kMaxDayOffset
};

// Splits "name+N" or "name-N", N from 1 to kMaxDayOffset in ASCII digits
// without a leading zero, at the end of the name; none for any other name.
std::optional<DayOffsetName> SplitDayOffset(std::string_view name);

}  // namespace qs
