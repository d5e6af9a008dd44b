// CSV for a spreadsheet under Russian settings: UTF-8 with a byte order
// mark, semicolons between fields, a header row, CR LF after every row.
#pragma once

#include <string>

#include "exchange/exchange_list.h"

namespace qs {

// A row for every group (its name alone in the group column), then every
// entry with its four fields. A field is quoted when it holds a semicolon, a
// quote, a line break or space at either end. One that starts as a formula
// does (=, +, -, @) is written after an apostrophe.
std::string WriteCsv(const ExchangeList& list);

}  // namespace qs
