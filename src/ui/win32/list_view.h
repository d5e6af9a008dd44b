// The few list-view operations the program's lists share: ListView1 of the
// settings window and the group manager's grid.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace qs::win32 {

// Sets the state bits of `mask` to `state` for one row, or for every row
// with -1.
void SetRowState(HWND list, int row, UINT mask, UINT state);

// Selects the row with the focus mark, so that the arrow keys go on from
// it, and scrolls it into view.
void SelectListRow(HWND list, std::size_t row);

// The text of one cell; column 0 is the row's caption.
void SetCellText(HWND list, std::size_t row, int column, const std::wstring& text);

}  // namespace qs::win32
