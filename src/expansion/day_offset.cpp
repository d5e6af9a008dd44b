#include "expansion/day_offset.h"

namespace qs {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Five digits hold the largest offset; more is refused before it is added up.
constexpr std::size_t kMaxOffsetDigits = 5;

}  // namespace

// One spelling per offset: "+03" and "+0" are not offsets, so a name that
// is not a tag here is typed back as written rather than guessed at.
std::optional<DayOffsetName> SplitDayOffset(std::string_view name) {
  std::size_t start = name.size();
  while (start > 0 && IsDigit(name[start - 1])) --start;
  const std::string_view digits = name.substr(start);
  if (digits.empty() || digits.size() > kMaxOffsetDigits || digits.front() == '0') {
    return std::nullopt;
  }
  if (start == 0) return std::nullopt;
  const char sign = name[start - 1];
  if (sign != '+' && sign != '-') return std::nullopt;
  int days = 0;
  for (const char c : digits) days = days * 10 + (c - '0');
  if (days > kMaxDayOffset) return std::nullopt;
  return DayOffsetName{name.substr(0, start - 1), sign == '-' ? -days : days};
}

}  // namespace qs
