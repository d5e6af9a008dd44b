// The search window's Win32 side: a borderless popup with the query field on
// top and an owner-data list below, about twelve rows high, each row drawn
// on one line: the menu text, then the group and the start of the inserted
// text, dimmed. The field keeps the keyboard focus; the list's selection
// moves with Up, Down, Page Up and Page Down, Enter or a double-click picks,
// and Esc or the window losing activation closes it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <optional>

#include "platform/win32/handle_types.h"
#include "ui/search_view.h"
#include "ui/win32/layout.h"

namespace qs {
class SearchWindow;
}

namespace qs::win32 {

class SearchWindowView final : public SearchView {
 public:
  // Creates the window hidden, owned by `owner` (the main window); throws
  // std::runtime_error when it cannot.
  SearchWindowView(HINSTANCE instance, HWND owner);
  ~SearchWindowView() override;
  SearchWindowView(const SearchWindowView&) = delete;
  SearchWindowView& operator=(const SearchWindowView&) = delete;

  // The window reports to the logic from now on, and asks it for the rows.
  void Attach(SearchWindow& logic) { logic_ = &logic; }
  void Detach() { logic_ = nullptr; }
  HWND hwnd() const { return hwnd_.get(); }

  // SearchView
  void Show(ScreenPoint at, std::string_view query) override;
  void Hide() override;
  void SetRowCount(std::size_t count) override;
  void SelectRow(std::optional<std::size_t> row) override;
  std::size_t PageRows() const override;

 private:
  template <typename W>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ApplyDpi(UINT dpi);
  SIZE WindowSize() const;

  static LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR self);
  bool OnFieldKey(WPARAM key);
  void OnQueryEdited();
  LRESULT OnListNotify(const NMHDR& header);
  LRESULT OnCustomDraw(const NMLVCUSTOMDRAW& draw);
  void OnGetDispInfo(NMLVDISPINFOW& info);
  void DrawRow(HDC dc, const RECT& bounds, std::size_t position, bool selected) const;
  // Runs a handler of the logic, when there is one.
  template <typename F>
  void ToLogic(F&& handler);

  HWND Item(int id) const { return ::GetDlgItem(hwnd_.get(), id); }

  SearchWindow* logic_ = nullptr;
  ViewFonts fonts_;
  // Its one-pixel-wide pictures set the list's row height; the list shares
  // it, so it outlives the list.
  unique_himagelist rowSpacer_;
  bool settingQuery_ = false;
  unique_hwnd hwnd_;
};

}  // namespace qs::win32
