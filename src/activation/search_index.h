// The search window's index: folded copies of every row's texts, prepared
// when the rows are loaded or captured, so that a keystroke only compares
// bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "activation/search_query.h"
#include "model/entry_model.h"

namespace qs {

// What a history row shows, and is found by, in the place of a group name:
// the caption of the clipboard submenu.
std::string_view HistoryGroupName();

class SearchIndex {
 public:
  // Indexes every row of the model anew.
  void Rebuild(const EntryModel& model);
  // Indexes the rows added to the model since the last Rebuild or CatchUp
  // (the clipboard history only ever appends).
  void CatchUp(const EntryModel& model);
  std::size_t RowCount() const { return rows_.size(); }

  // The model rows the query finds, best first. Every word of one form of
  // the query occurs in the menu text, the abbreviation, the group name or
  // the inserted text. Ranked: the menu text starts with the words, the
  // words start words of the menu text, the same two for the abbreviation,
  // then the rest; a row ranks by the better of the query's two forms. Ties
  // keep the list order: the entries as the list holds them, then the
  // history rows, newest first. An empty query finds every row so.
  std::vector<std::size_t> Find(const SearchQuery& query) const;

 private:
  // A row's fields in folded_, each followed by a NUL: the menu text, the
  // abbreviation, the group name and the inserted text; and which pairs of
  // adjacent bytes occur in them, hashed to one bit each.
  struct Row {
    std::size_t begin = 0;
    std::size_t menuEnd = 0;
    std::size_t abbreviationEnd = 0;
    std::size_t end = 0;
    bool history = false;
    std::array<std::uint64_t, 16> pairs{};
  };

  void Add(const TextEntry& entry);
  std::string_view Span(std::size_t begin, std::size_t end) const {
    return std::string_view(folded_).substr(begin, end - begin);
  }
  // Visits the rows in list order: entries, then history rows newest first.
  template <typename Visit>
  void InListOrder(Visit&& visit) const;

  std::string folded_;
  std::vector<Row> rows_;  // in model order
  // How often each byte occurs in folded_: a word is looked for by its
  // rarest byte.
  std::array<std::size_t, 256> byteCounts_{};
};

}  // namespace qs
