// CSV as a spreadsheet writes it: fields separated by commas or semicolons
// (whichever the first line has more of; semicolons on a tie), quoted
// fields with doubled quotes and line breaks inside, an optional header row
// recognised by its names. Columns: menu text, text, group, abbreviation,
// the last two optional.
#pragma once

#include <string_view>

#include "exchange/exchange_list.h"

namespace qs {

// Reads the text of a CSV file (UTF-8, see TextOfFile). A record that is
// not an entry (fewer than two fields, more than four that are not empty,
// no menu text or text, a quote left open at the end) is counted by the
// line it starts on; empty lines are passed over.
ImportedFile ReadCsv(std::string_view text);

}  // namespace qs
