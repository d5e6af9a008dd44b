// CSV for a spreadsheet under Russian settings: UTF-8 with a byte order
// mark, semicolons between fields, a header row, CR LF after every row.
#pragma once

#include <string>

#include "exchange/exchange_list.h"

namespace qs {

// Every entry with its four fields; a field is quoted when it holds a
// semicolon, a quote, a line break or space at either end.
std::string WriteCsv(const ExchangeList& list);

}  // namespace qs
