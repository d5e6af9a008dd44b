// The settings window's Win32 side: the controls of the main window while it
// is shown as the settings window. It creates and lays out the entry list
// ListView1, the command buttons and PopupMenu2, the two hotkey fields (HK0
// and the search's), the fields of programs typed into by keyboard input,
// pasted into and without abbreviations, the shared folder's field with its
// «Обзор…», the two check boxes, "Сохранить" and "Отменить";
// shows the model in them; and hands their input (clicks, list
// notifications, the right-click menu, row drags, edited options, Esc) to
// the settings window's logic.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/win32/handle_types.h"
#include "ui/settings_view.h"
#include "ui/win32/exchange_buttons.h"
#include "ui/win32/layout.h"
#include "ui/win32/list_drag.h"

namespace qs {
class SettingsWindow;
}

namespace qs::win32 {

// The items of PopupMenu2, by command identifier.
enum class ListMenuItem : UINT { N3 = 1, N4, N5, N7, N8 };

class SettingsWindowView final : public SettingsView {
 public:
  // The client area the controls are laid out in, at 96 DPI, as designed;
  // wider where the texts need it (ApplyDpi).
  static constexpr SIZE kClientSize96{802, 511};

  // Creates the controls in `window`, the main window; throws
  // std::runtime_error when they cannot be created.
  SettingsWindowView(HINSTANCE instance, HWND window);

  // The controls report to the logic from now on; "Сохранить" runs `save`
  // and "Отменить" runs `reload`, the main window's routines.
  void Attach(SettingsWindow& logic, std::function<void()> save, std::function<void()> reload);
  // Nothing is reported any more (the logic is going away).
  void Detach();
  // «Импорт…» and «Экспорт…», attached on their own.
  ExchangeButtons& exchangeButtons() { return exchangeButtons_; }

  // The window's keyboard interface (Tab, Enter, Esc); true when the
  // message was handled and must not be dispatched again.
  bool PreTranslateMessage(MSG& msg);
  // A message of the window that concerns its controls, and what it
  // returns; none when it is not one of those.
  std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Positions, fonts, column widths and pictures for the DPI; returns the
  // size the client area must have.
  SIZE ApplyDpi(UINT dpi);
  // "Сохранить" gets the focus the next time the window is active.
  void FocusSaveButton();

  // ListSelection
  std::optional<std::size_t> SelectedRow() const override;
  // SettingsView
  void ShowRows(const std::vector<ListRow>& rows) override;
  void SelectRow(std::optional<std::size_t> row) override;
  void SetCommandEnabled(RowCommand command, bool enabled) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void ShowOptions(const ShownOptions& options) override;
  void FocusHotkeyField() override;
  void FocusSearchHotkeyField() override;

  // The options as the controls show them; none while ShowOptions is still
  // filling them in, when their change notices are not the user's.
  std::optional<ShownOptions> EditedOptions() const;

 private:
  void CreateControls();
  SIZE PlaceBottomPanel(UINT dpi);
  void CreateListMenu();
  HWND Item(int id) const { return ::GetDlgItem(window_, id); }

  void OnCommand(int id, int code);
  void OnOptionsEdited();
  LRESULT OnListNotify(const NMHDR& header);
  LRESULT OnListCustomDraw(const NMLVCUSTOMDRAW& draw);
  void OnContextMenu(HWND control, LPARAM at);
  void OnDragMove(POINT screen);
  void OnDrop(POINT screen);
  void OnActivate(bool active);

  // Opens PopupMenu2 at a screen point and returns the item picked.
  std::optional<ListMenuItem> TrackListMenu(POINT screen);
  // The menu's pictures are drawn by the window (HBMMENU_CALLBACK), with
  // their alpha channel on every system. True when the item was one of them.
  bool MeasureMenuPicture(MEASUREITEMSTRUCT& item) const;
  bool DrawMenuPicture(const DRAWITEMSTRUCT& item) const;
  HBITMAP PictureOf(ListMenuItem item) const;

  HINSTANCE instance_;
  HWND window_;
  SettingsWindow* logic_ = nullptr;
  std::function<void()> save_;
  std::function<void()> reload_;
  ViewFonts fonts_;
  unique_hmenu listMenu_;
  // Add, Edit, Delete, MoveUp, MoveDown: shared by the buttons and the menu.
  std::array<unique_hbitmap, 5> pictures_;
  int pictureSize_ = 16;
  int updateDepth_ = 0;
  bool showingOptions_ = false;
  ListDrag drag_;
  ExchangeButtons exchangeButtons_;
  FocusKeeper focus_;
  bool focusSaveOnActivate_ = true;
  std::vector<bool> sharedRows_;  // by row: drawn dimmed
};

}  // namespace qs::win32
