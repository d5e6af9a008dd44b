#include "activation/search_query.h"

#include "activation/layout_swap.h"
#include "expansion/stored_text.h"
#include "model/text_fold.h"

namespace qs {
namespace {

// A NUL never occurs in a query word: the index keeps the fields of a row
// apart with it.
bool IsSeparator(char c) { return c == ' ' || c == '\0'; }

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

SearchQuery ParseSearchQuery(std::string_view utf8) {
  const std::string folded = Folded(StoredFromUtf8(utf8));
  SearchQuery query;
  std::vector<std::string> typed = Words(folded);
  if (typed.empty()) return query;
  std::vector<std::string> other = Words(OtherLayoutText(folded));
  query.forms.push_back(std::move(typed));
  if (other != query.forms.front()) query.forms.push_back(std::move(other));
  return query;
}

}  // namespace qs
