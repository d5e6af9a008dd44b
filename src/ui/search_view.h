// What the search window's logic needs from its Win32 window: a query field
// over an owner-data list whose rows the logic describes on demand.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/handles.h"

namespace qs {

class SearchView {
 public:
  virtual ~SearchView() = default;
  // Shows the window at the point (kept inside the work area of the monitor
  // that holds it), in front, the keyboard focus in the query field, which
  // holds the query (UTF-8) selected. The field's change notices during
  // this are not the user's and are not reported.
  virtual void Show(ScreenPoint at, std::string_view query) = 0;
  virtual void Hide() = 0;
  // The list now has this many rows and is drawn anew.
  virtual void SetRowCount(std::size_t count) = 0;
  // Selects a row and scrolls it into view; none clears the selection.
  virtual void SelectRow(std::optional<std::size_t> row) = 0;
  // How many rows Page Up and Page Down move the selection.
  virtual std::size_t PageRows() const = 0;
};

}  // namespace qs
