#include "activation/abbreviation_index.h"

#include <utility>

#include "activation/abbreviation_rules.h"
#include "model/trim.h"

namespace qs {

void AbbreviationIndex::Rebuild(const EntryModel& model) {
  characters_.clear();
  texts_.clear();
  textOf_.clear();
  struct Slot {
    std::size_t offset;
    std::size_t length;
  };
  std::vector<Slot> slots;
  for (const TextEntry& row : model.Rows()) {
    if (row.IsHistoryRow() || TrimView(row.abbreviation).empty()) continue;
    const std::u32string typed = AbbreviationCharacters(TrimView(row.abbreviation));
    if (CheckAbbreviation(typed) != AbbreviationFault::None) continue;
    slots.push_back({characters_.size(), typed.size()});
    characters_ += typed;
    texts_.push_back(Trim(row.longtext));
  }
  // The views are taken once characters_ has stopped growing.
  textOf_.reserve(slots.size());
  const std::u32string_view all(characters_);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    textOf_.emplace(all.substr(slots[i].offset, slots[i].length), i);
  }
}

const std::string* AbbreviationIndex::Find(std::u32string_view typed) const {
  const auto it = textOf_.find(typed);
  return it == textOf_.end() ? nullptr : &texts_[it->second];
}

}  // namespace qs
