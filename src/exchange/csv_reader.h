// CSV as a spreadsheet writes it: fields separated by commas or semicolons
// (whichever the first line has more of; semicolons on a tie), quoted
// fields with doubled quotes and line breaks inside, an optional header row
// recognised by its names. Columns: menu text, text, group, abbreviation,
// the last two optional. A row with a group alone names a group (one that
// holds no entry). A cell that a spreadsheet would run as a formula (it
// starts with =, +, - or @) is written after an apostrophe, which the
// reader takes off again (so a text that starts with apostrophes before
// such a character gets one more).
#pragma once

#include <string_view>

#include "exchange/exchange_list.h"

namespace qs {

// Reads the text of a CSV file (UTF-8, see TextOfFile). A record that is
// not an entry (fewer than two fields, more than four that are not empty,
// no menu text or text) is counted by the line it starts on; empty lines are
// passed over. A quote left open to the end of the file gives nothing but
// the line it opened on (unclosedAt).
ImportedFile ReadCsv(std::string_view text);

// True when the export writes an apostrophe before the cell: a spreadsheet
// would take it for a formula, or the reader would take an apostrophe of
// its own off.
bool NeedsFormulaGuard(std::string_view cell);

}  // namespace qs
