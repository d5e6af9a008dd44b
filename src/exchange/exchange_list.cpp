#include "exchange/exchange_list.h"

#include <string>

#include "expansion/stored_text.h"
#include "model/trim.h"

namespace qs {

bool HasMenuAndText(const ExchangeEntry& entry) {
  return !TrimView(entry.menu).empty() && !TrimView(entry.text).empty();
}

namespace {

// C0 controls but tab, CR and LF, and DEL: in UTF-8 each is its own byte.
bool IsDroppedControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && c != '\t' && c != '\r' && c != '\n') || b == 0x7F;
}

}  // namespace

// A lambda, not the function itself, so that the check is inlined: every
// text of a shared library passes here at start-up.
std::size_t DropControlCharacters(std::string& text) {
  return std::erase_if(text, [](char c) { return IsDroppedControl(c); });
}

std::size_t DropControlCharacters(ExchangeEntry& entry) {
  std::size_t count = 0;
  for (std::string* field : {&entry.menu, &entry.text, &entry.group, &entry.abbreviation}) {
    count += DropControlCharacters(*field);
  }
  return count;
}

ExchangeList ShownList(const EntryModel& model) {
  ExchangeList list;
  for (std::size_t j = 1; j < model.GroupCount(); ++j) {
    list.groups.push_back(ShownFromStored(model.Group(j)));
  }
  for (const TextEntry& row : model.Rows()) {
    // The shared library is the department's, already in its folder.
    if (!row.IsOwnEntry()) continue;
    list.entries.push_back({ShownFromStored(row.shorttext), ShownFromStored(row.longtext),
                            ShownFromStored(*row.group), ShownFromStored(row.abbreviation)});
  }
  return list;
}

}  // namespace qs
