// AutoHotkey hotstrings: lines ":options:abbreviation::replacement". The
// abbreviation becomes the entry's abbreviation and its menu text; the
// options are passed over.
#pragma once

#include <string_view>

#include "exchange/exchange_list.h"

namespace qs {

// Reads the text of a script (UTF-8, see TextOfFile). In the replacement
// `n is a line break, `t a tab, `s a space, `` `; `: the character itself,
// and " ;" starts a comment. Empty lines and comments are passed over; every
// other line that is not such a hotstring is counted, and so is a
// hotstring whose replacement comes as a continuation section (a "(" line
// up to a ")" line, both skipped with it) or as code on the lines below.
ImportedFile ReadHotstrings(std::string_view text);

}  // namespace qs
