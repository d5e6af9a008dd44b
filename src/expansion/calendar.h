// Whole calendar days added to a local date.
#pragma once

#include "platform/clock.h"

namespace qs {

// The same time of day `days` calendar days later (earlier when negative),
// on the proleptic Gregorian calendar.
LocalDateTime AddDays(const LocalDateTime& when, int days);

}  // namespace qs
