// The search window's logic: the query, the rows it finds, the selection,
// and the pick, which goes down the snippet menu's road. The window opens
// with the previous query selected in its field; the list always shows
// what the field's query finds.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activation/search_index.h"
#include "model/entry_model.h"
#include "ui/search_view.h"
#include "ui/search_window_hook.h"

namespace qs {

// One row of the list as the window draws it, on one line (UTF-8, shown form).
struct SearchRowText {
  std::string menuText;  // a history row's caption
  std::string group;     // "Буфер обмена" for a history row
  std::string start;     // the start of the inserted text; empty for a history row
  friend bool operator==(const SearchRowText&, const SearchRowText&) = default;
};

enum class SearchMove { Up, Down, PageUp, PageDown };

struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Where a window of this size opened at the pointer goes: its top-left
// corner at the pointer, or, as a popup menu does, its right or bottom edge
// there when it would leave the work area that way; then moved inside the
// work area, whose top-left corner wins when the window is the larger.
ScreenPoint SearchWindowOrigin(ScreenPoint pointer, int width, int height, ScreenRect workArea);

class SearchWindow final : public SearchWindowHook {
 public:
  // Picks a model row; the main window's SnippetItemClick.
  using Pick = std::function<void(std::size_t row)>;

  SearchWindow(const EntryModel& model, const SearchIndex& index, SearchView& view, Pick pick);

  // SearchWindowHook
  void Open(ScreenPoint at) override;
  bool IsOpen() const override { return open_; }
  // Esc, a click elsewhere, the window losing activation.
  void Close() override;
  void IndexChanged() override;

  // The view reports the user's doings.
  void QueryChanged(std::string_view utf8);
  void Move(SearchMove move);
  void RowClicked(std::size_t position);
  void PickSelected();                  // Enter
  void PickRow(std::size_t position);   // a double-click

  // The list's rows, by position, best first.
  std::size_t RowCount() const { return found_.size(); }
  SearchRowText RowText(std::size_t position) const;
  std::optional<std::size_t> Selected() const { return selected_; }
  const std::string& query() const { return query_; }

 private:
  void Filter();
  // The list shows found_ with the row at this position selected.
  void ShowRows(std::size_t select);

  const EntryModel& model_;
  const SearchIndex& index_;
  SearchView& view_;
  Pick pick_;
  bool open_ = false;
  std::string query_;               // UTF-8, kept from one opening to the next
  std::vector<std::size_t> found_;  // model rows
  std::optional<std::size_t> selected_;
};

}  // namespace qs
