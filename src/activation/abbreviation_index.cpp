#include "activation/abbreviation_index.h"

#include <utility>

#include "activation/abbreviation_rules.h"
#include "model/trim.h"

namespace qs {

std::size_t AbbreviationIndex::FilterBit(std::u32string_view word) {
  const std::uint32_t mixed = word.front() * 0x9E3779B1u ^ word.back() * 0x85EBCA6Bu ^
                              static_cast<std::uint32_t>(word.size()) * 0xC2B2AE35u;
  return mixed >> 16;  // 65536 bits
}

void AbbreviationIndex::Rebuild(const EntryModel& model) {
  filter_.fill(0);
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
    const std::u32string_view abbreviation = all.substr(slots[i].offset, slots[i].length);
    textOf_.emplace(abbreviation, i);
    const std::size_t bit = FilterBit(abbreviation);
    filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
}

const std::string* AbbreviationIndex::Find(std::u32string_view typed) const {
  if (typed.empty()) return nullptr;
  const std::size_t bit = FilterBit(typed);
  if ((filter_[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) return nullptr;
  const auto it = textOf_.find(typed);
  return it == textOf_.end() ? nullptr : &texts_[it->second];
}

}  // namespace qs
