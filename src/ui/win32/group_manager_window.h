// The group manager TForm2, created hidden at start and shown modally over
// the entry editor; it lives for the whole run. Its caption is never
// displayed: the title label stands in for the missing title bar.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/win32/ui_metrics.h"
#include "ui/group_manager_view.h"
#include "ui/win32/layout.h"
#include "ui/win32/modal_window.h"
#include "ui/win32/tooltip.h"

namespace qs {
class GroupManager;
}

namespace qs::win32 {

class GroupManagerWindow final : public ModalWindow, public GroupManagerView {
 public:
  // `owner` is the entry editor, `centreOver` the main window. Throws
  // std::runtime_error when the window cannot be created.
  GroupManagerWindow(HINSTANCE instance, HWND owner, HWND centreOver);

  // The window's events reach the group manager's logic from now on.
  void Attach(GroupManager& logic) { logic_ = &logic; }

  // GroupManagerView: typeuslug_table
  void ClearCells() override;
  void SetRowCount(std::size_t rows) override;
  void SetCell(std::size_t row, std::string_view utf8) override;
  std::size_t SelectedRow() const override;
  void ShowModal() override { RunModal(); }
  void Close() override { EndModal(); }

 private:
  void CreateControls(HINSTANCE instance) override;
  void ApplyDpi(UINT dpi) override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnClick(int id) override;
  void OnGridNotify(const NMHDR& header);
  void Label1MouseDown(POINT client);
  void PaintBackground(HDC dc) const;
  void PaintTitle(HDC dc) const;
  bool PreviewKey(const MSG& msg) override;
  void ShowSelection();
  void OnShown() override;
  HWND Item(int id) const { return ::GetDlgItem(hwnd(), id); }
  HWND Grid() const;

  GroupManager* logic_ = nullptr;
  ViewFonts fonts_;
  std::optional<Tooltips> tooltips_;
  UINT dpi_ = kBaseDpi;
  // A string grid always has a selected row; the list view under it can
  // lose its selection to a click on empty space, so the row is kept here.
  std::size_t selectedRow_ = 0;
};

}  // namespace qs::win32
