#include "expansion/calendar.h"

#include <chrono>

namespace qs {

// The standard calendar counts the days, leap years and month ends with it.
LocalDateTime AddDays(const LocalDateTime& when, int days) {
  using namespace std::chrono;
  const year_month_day date{year{when.year}, month{static_cast<unsigned>(when.month)},
                            day{static_cast<unsigned>(when.day)}};
  const year_month_day moved{sys_days{date} + std::chrono::days{days}};
  LocalDateTime result = when;
  result.year = static_cast<int>(moved.year());
  result.month = static_cast<int>(static_cast<unsigned>(moved.month()));
  result.day = static_cast<int>(static_cast<unsigned>(moved.day()));
  return result;
}

}  // namespace qs
