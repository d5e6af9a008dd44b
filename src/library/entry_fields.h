// The four fields of an entry as the export format names them, for the
// readers of the library's files and of its offline copy.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/exchange_list.h"

namespace qs {

inline constexpr std::size_t kEntryFieldCount = 4;  // menu, text, group, abbreviation

// The field a member's key names, by its place among the four; none for
// any other key.
inline std::optional<std::size_t> EntryFieldOf(std::string_view key) {
  constexpr std::string_view kKeys[kEntryFieldCount] = {"menu", "text", "group", "abbreviation"};
  for (std::size_t i = 0; i < kEntryFieldCount; ++i) {
    if (key == kKeys[i]) return i;
  }
  return std::nullopt;
}

inline std::string& EntryFieldText(ExchangeEntry& entry, std::size_t field) {
  switch (field) {
    case 0: return entry.menu;
    case 1: return entry.text;
    case 2: return entry.group;
    default: return entry.abbreviation;
  }
}

}  // namespace qs
