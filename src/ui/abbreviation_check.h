// The entry editor's check of the abbreviation field.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/entry_model.h"
#include "platform/dialogs.h"

namespace qs {

// The stored form of the field's text (empty for no abbreviation), or none
// after telling the user why it cannot be kept: a space or a control
// character, fewer than 2 or more than 30 characters, or another entry's
// abbreviation (compared stored, letter case counting). `editedRow` is the
// entry being edited, whose own abbreviation is no other's.
std::optional<std::string> AcceptAbbreviation(std::string_view utf8, const EntryModel& model,
                                              std::optional<std::size_t> editedRow,
                                              DialogPort& dialogs);

}  // namespace qs
