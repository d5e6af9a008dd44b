// What the search window's query asks for: its words as typed and as the
// same keys would have typed them in the other keyboard layout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qs {

struct SearchQuery {
  // Each form is a list of folded words; a row matches a form when every
  // word of it occurs in the row. The first form is the query as typed, the
  // second (when it differs) the query read in the other layout. No form at
  // all for a query without words, which every row matches.
  std::vector<std::vector<std::string>> forms;

  bool empty() const { return forms.empty(); }
  friend bool operator==(const SearchQuery&, const SearchQuery&) = default;
};

// The query as the window's field holds it (UTF-8): stored like any text the
// user enters, folded, split at spaces.
SearchQuery ParseSearchQuery(std::string_view utf8);

}  // namespace qs
