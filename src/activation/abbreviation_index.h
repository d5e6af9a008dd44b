// The entries' abbreviations, as the keyboard hook looks them up: one hash
// probe per candidate word, whatever the number of abbreviations, and for
// most words that are none not even that. The index keeps its own copy of
// what it needs, so it stays whole while the model is reloaded under it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/entry_model.h"

namespace qs {

class AbbreviationIndex {
 public:
  // The entries' valid abbreviations; of two entries with the same one,
  // the first in the list wins.
  void Rebuild(const EntryModel& model);
  bool empty() const { return textOf_.empty(); }

  // The inserted text (stored, trimmed) of the entry whose abbreviation the
  // typed characters are; none when they are no abbreviation.
  const std::string* Find(std::u32string_view typed) const;

 private:
  // A bit per (first character, last character, length): a word whose bit
  // is clear is no abbreviation, which most typed words are not.
  static std::size_t FilterBit(std::u32string_view word);
  std::array<std::uint64_t, 1024> filter_{};

  std::u32string characters_;  // every abbreviation, one after the other
  std::vector<std::string> texts_;
  std::unordered_map<std::u32string_view, std::size_t> textOf_;  // views into characters_
};

}  // namespace qs
