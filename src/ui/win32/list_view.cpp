#include "ui/win32/list_view.h"

#include <commctrl.h>

namespace qs::win32 {

void SetRowState(HWND list, int row, UINT mask, UINT state) {
  LVITEMW item{};
  item.stateMask = mask;
  item.state = state;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void SelectListRow(HWND list, std::size_t row) {
  SetRowState(list, static_cast<int>(row), LVIS_SELECTED | LVIS_FOCUSED,
              LVIS_SELECTED | LVIS_FOCUSED);
  ::SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
}

void SetCellText(HWND list, std::size_t row, int column, const std::wstring& text) {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

}  // namespace qs::win32
