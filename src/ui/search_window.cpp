#include "ui/search_window.h"

#include <algorithm>
#include <utility>

#include "expansion/stored_text.h"
#include "model/cp1251.h"
#include "ui/shown_group.h"

namespace qs {
namespace {

// The characters of the inserted text a row starts with; the window cuts
// what does not fit.
constexpr std::size_t kStartCharacters = 100;

// Rows are one line: every run of line breaks and tabs shows as one space.
std::string OneLine(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  bool inBreak = false;
  for (const char c : utf8) {
    const bool breaking = c == '\r' || c == '\n' || c == '\t';
    if (breaking && !inBreak) out += ' ';
    if (!breaking) out += c;
    inBreak = breaking;
  }
  return out;
}

int Place(int pointer, int size, int low, int high) {
  int origin = pointer;
  if (origin + size > high) origin = pointer - size;
  origin = std::min(origin, high - size);
  return std::max(origin, low);
}

}  // namespace

ScreenPoint SearchWindowOrigin(ScreenPoint pointer, int width, int height, ScreenRect workArea) {
  return {Place(pointer.x, width, workArea.left, workArea.right),
          Place(pointer.y, height, workArea.top, workArea.bottom)};
}

SearchWindow::SearchWindow(const EntryModel& model, const SearchIndex& index, SearchView& view,
                           Pick pick)
    : model_(model), index_(index), view_(view), pick_(std::move(pick)) {}

void SearchWindow::Open(ScreenPoint at) {
  open_ = true;
  Filter();
  ShowRows(0);
  view_.Show(at, query_);
}

void SearchWindow::Close() {
  if (!open_) return;
  open_ = false;  // first: hiding deactivates the window, which closes it again
  view_.Hide();
}

// A captured clipboard text may add a row while the window is open; the
// selection stays on its row when the query still finds it.
void SearchWindow::IndexChanged() {
  if (!open_) return;
  const std::optional<std::size_t> row =
      selected_ ? std::optional<std::size_t>(found_[*selected_]) : std::nullopt;
  Filter();
  const auto it = row ? std::find(found_.begin(), found_.end(), *row) : found_.end();
  ShowRows(it != found_.end() ? static_cast<std::size_t>(it - found_.begin()) : 0);
}

void SearchWindow::QueryChanged(std::string_view utf8) {
  query_ = utf8;
  if (!open_) return;
  Filter();
  ShowRows(0);
}

void SearchWindow::Filter() { found_ = index_.Find(ParseSearchQuery(query_)); }

void SearchWindow::ShowRows(std::size_t select) {
  view_.SetRowCount(found_.size());
  selected_ = found_.empty() ? std::nullopt : std::optional<std::size_t>(select);
  view_.SelectRow(selected_);
}

void SearchWindow::Move(SearchMove move) {
  if (found_.empty()) return;
  const auto last = static_cast<long long>(found_.size() - 1);
  const auto page = static_cast<long long>(std::max<std::size_t>(view_.PageRows(), 1));
  long long target = selected_ ? static_cast<long long>(*selected_) : -1;
  switch (move) {
    case SearchMove::Up: target -= 1; break;
    case SearchMove::Down: target += 1; break;
    case SearchMove::PageUp: target -= page; break;
    case SearchMove::PageDown: target += page; break;
  }
  selected_ = static_cast<std::size_t>(std::clamp(target, 0LL, last));
  view_.SelectRow(selected_);
}

void SearchWindow::RowClicked(std::size_t position) {
  if (position < found_.size()) selected_ = position;
}

void SearchWindow::PickSelected() {
  if (selected_) PickRow(*selected_);
}

// The window goes before the target comes back, so that hiding it cannot
// take the activation from the target.
void SearchWindow::PickRow(std::size_t position) {
  if (!open_ || position >= found_.size()) return;
  const std::size_t row = found_[position];
  Close();
  pick_(row);
}

SearchRowText SearchWindow::RowText(std::size_t position) const {
  if (position >= found_.size() || found_[position] >= model_.RowCount()) return {};
  const TextEntry& entry = model_.Row(found_[position]);
  SearchRowText row;
  row.menuText = OneLine(ShownFromStored(entry.shorttext));
  if (entry.IsHistoryRow()) {
    row.group = Cp1251ToUtf8(HistoryGroupName());
  } else {
    row.group = OneLine(ShownGroup(entry));
    row.start = OneLine(ShownFromStored(CutStoredText(entry.longtext, kStartCharacters)));
  }
  return row;
}

}  // namespace qs
