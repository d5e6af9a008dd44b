// Which shared abbreviations stay silent. The user's own entries come
// first: an abbreviation one of them uses is theirs. Between shared files
// the first file in the library's order wins, and within a file its first
// entry, as among the user's own entries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "library/shared_library.h"
#include "model/entry_model.h"

namespace qs {

struct AbbreviationClash {
  std::size_t file = 0;   // the silent entry: its file's index in the library
  std::size_t entry = 0;  // and its index in that file
  std::string abbreviation;  // stored form
  // Whose entry keeps it: none for the user's own, else the file's index.
  std::optional<std::size_t> ownerFile;
  friend bool operator==(const AbbreviationClash&, const AbbreviationClash&) = default;
};

// Every shared entry whose abbreviation is taken, in library order.
// Abbreviations are compared in their stored form, letter case counting, as
// the entry editor compares them. History rows of `userRows` count for
// nothing.
std::vector<AbbreviationClash> FindAbbreviationClashes(const SharedLibrary& library,
                                                       const std::vector<TextEntry>& userRows);

}  // namespace qs
