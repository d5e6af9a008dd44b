#include "library/abbreviation_clashes.h"

#include <string_view>
#include <unordered_map>

namespace qs {

std::vector<AbbreviationClash> FindAbbreviationClashes(const SharedLibrary& library,
                                                       const std::vector<TextEntry>& userRows) {
  // Who holds each abbreviation: none for the user, else a file's index.
  std::unordered_map<std::string_view, std::optional<std::size_t>> holder;
  for (const TextEntry& row : userRows) {
    if (!row.IsHistoryRow() && !row.abbreviation.empty()) holder.emplace(row.abbreviation, std::nullopt);
  }
  std::vector<AbbreviationClash> clashes;
  for (std::size_t f = 0; f < library.files.size(); ++f) {
    const std::vector<TextEntry>& entries = library.files[f].entries;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const std::string& abbreviation = entries[e].abbreviation;
      if (abbreviation.empty()) continue;
      const auto [it, first] = holder.emplace(abbreviation, f);
      // A repeat within the one file is that file's own affair, still silent.
      if (!first) clashes.push_back({f, e, abbreviation, it->second});
    }
  }
  return clashes;
}

}  // namespace qs
