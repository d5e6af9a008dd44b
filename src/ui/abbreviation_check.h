// The entry editor's check of the abbreviation field.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/entry_model.h"
#include "platform/dialogs.h"

namespace qs {

// The refusal of an abbreviation (Windows-1251), or none when it may be
// kept: empty (no abbreviation), or 2 to 30 characters without spaces or
// control characters that no other entry has. `stored` is the field's
// trimmed text in its stored form; `editedRow` the entry being edited.
std::optional<std::string> AbbreviationRefusal(std::string_view stored, const EntryModel& model,
                                               std::optional<std::size_t> editedRow);

// The stored form of the field's text, or none after telling the user why
// it cannot be kept.
std::optional<std::string> AcceptAbbreviation(std::string_view utf8, const EntryModel& model,
                                              std::optional<std::size_t> editedRow,
                                              DialogPort& dialogs);

}  // namespace qs
