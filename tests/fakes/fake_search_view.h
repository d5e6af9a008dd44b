// A recording fake of the search window's Win32 side: it keeps what the
// window would show and logs its showing and hiding into the platform's
// log, so that the road from the hotkey to the typing run reads as one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "fakes/fake_platform.h"
#include "ui/search_view.h"

namespace qs::test {

class FakeSearchView : public SearchView {
 public:
  explicit FakeSearchView(EventLog& log) : log_(log) {}

  void Show(ScreenPoint at, std::string_view utf8) override {
    shown = true;
    query = utf8;
    log_.push_back("SearchShow " + std::to_string(at.x) + "," + std::to_string(at.y) + " " +
                   query);
  }
  void Hide() override {
    shown = false;
    log_.push_back("SearchHide");
  }
  void SetRowCount(std::size_t count) override { rowCount = count; }
  void SelectRow(std::optional<std::size_t> row) override { selected = row; }
  std::size_t PageRows() const override { return pageRows; }

  bool shown = false;
  std::string query;  // UTF-8, as the field was given it
  std::size_t rowCount = 0;
  std::optional<std::size_t> selected;
  std::size_t pageRows = 12;

 private:
  EventLog& log_;
};

}  // namespace qs::test
