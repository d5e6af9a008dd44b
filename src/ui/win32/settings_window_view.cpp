#include "ui/win32/settings_window_view.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/cp1251.h"
#include "platform/key_codes.h"
#include "platform/win32/pictures.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/ui_metrics.h"
#include "ui/settings_window.h"
#include "ui/win32/flat_button.h"
#include "ui/win32/hotkey_field.h"
#include "ui/win32/list_view.h"
#include "ui/win32/modal_window.h"
#include "ui/win32/window_proc.h"

namespace qs::win32 {
namespace {

enum FontIndex : int { kNormal, kBold };
constexpr FontStyle kFonts[] = {{8, false}, {8, true}};

// Enter and Esc arrive as IDOK and IDCANCEL from the keyboard interface, so
// the two bottom buttons carry those identifiers.
enum ControlId : int {
  kBitBtn1 = IDOK,      // "Сохранить", the default button
  kBitBtn2 = IDCANCEL,  // "Отменить"
  kBottomRule = 1001,
  kListView1,
  kSpeedButton1,
  kSpeedButton2,
  kSpeedButton3,
  kSpeedButton6,
  kSpeedButton7,
  kButtonsRule,
  kHotkeyLabel,
  kHK0,
  kCheckBox1,
  kCheckBox2,
  kEmulateLabel,
  kEmulateField,
  kSearchHotkeyLabel,
  kSearchHotkey,
  kNoAbbreviationsLabel,
  kNoAbbreviationsField,
  kPasteLabel,
  kPasteField,
  kSharedFolderLabel,
  kSharedFolderField,
  kSharedFolderBrowse,
};

constexpr DWORD kListStyle =
    WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
constexpr DWORD kLabelStyle = SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;

// Every control of the window. Those with WS_TABSTOP come in tab order: the
// list, "Сохранить", "Отменить", the two hotkey fields, the three fields of
// programs, the shared folder with its «Обзор…», autostart, monitoring. The
// rows of the bottom panel are as given here; where each control starts and
// ends in its row is measured from the texts (PlaceBottomPanel), and the
// window grows wider when they need it. «Импорт…» and «Экспорт…»
// (ExchangeButtons) join the tab order after "Сохранить".
constexpr ControlDef kControls[] = {
    {kListView1, WC_LISTVIEWW, L"", kListStyle, WS_EX_CLIENTEDGE, {0, 0, 802, 248}, kNormal},
    {kBitBtn1, L"BUTTON", L"Сохранить", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {8, 471, 128, 503},
     kNormal},
    {kBitBtn2, L"BUTTON", L"Отменить", WS_TABSTOP | BS_PUSHBUTTON, 0, {674, 471, 794, 503},
     kNormal},
    {kHK0, HOTKEY_CLASSW, L"", WS_TABSTOP, WS_EX_CLIENTEDGE, {624, 256, 794, 278}, kNormal},
    {kSearchHotkey, HOTKEY_CLASSW, L"", WS_TABSTOP, WS_EX_CLIENTEDGE, {624, 282, 794, 304},
     kNormal},
    {kEmulateField, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
     {624, 308, 794, 330}, kNormal},
    {kPasteField, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
     {624, 334, 794, 356}, kNormal},
    {kNoAbbreviationsField, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
     {624, 360, 794, 382}, kNormal},
    {kSharedFolderField, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
     {624, 386, 714, 408}, kNormal},
    {kSharedFolderBrowse, L"BUTTON", L"Обзор…", WS_TABSTOP | BS_PUSHBUTTON, 0,
     {718, 385, 794, 409}, kNormal},
    {kCheckBox1, L"BUTTON", L"Запуск программы при загрузке Windows",
     WS_TABSTOP | BS_AUTOCHECKBOX, 0, {318, 435, 794, 453}, kNormal},
    {kCheckBox2, L"BUTTON", L"Отслеживать системный буфер обмена", WS_TABSTOP | BS_AUTOCHECKBOX,
     0, {318, 414, 794, 432}, kNormal},
    // The flat buttons never take the focus.
    {kSpeedButton1, kFlatButtonClass, L"Добавить", 0, 0, {8, 256, 96, 286}, kNormal},
    {kSpeedButton2, kFlatButtonClass, L"Редактировать", 0, 0, {100, 256, 212, 286}, kNormal},
    {kSpeedButton3, kFlatButtonClass, L"Удалить", 0, 0, {216, 256, 296, 286}, kNormal},
    {kSpeedButton6, kFlatButtonClass, L"Переместить выше", 0, 0, {8, 292, 150, 322}, kNormal},
    {kSpeedButton7, kFlatButtonClass, L"Переместить ниже", 0, 0, {154, 292, 296, 322}, kNormal},
    {kButtonsRule, L"STATIC", L"", SS_ETCHEDVERT, 0, {306, 256, 308, 453}, kNormal},
    {kHotkeyLabel, L"STATIC", L"Горячая клавиша для вызова контекстного меню", kLabelStyle, 0,
     {318, 256, 620, 278}, kBold},
    {kSearchHotkeyLabel, L"STATIC", L"Горячая клавиша поиска", kLabelStyle, 0,
     {318, 282, 620, 304}, kBold},
    {kEmulateLabel, L"STATIC", L"Вводить эмуляцией клавиатуры в программах:", kLabelStyle, 0,
     {318, 308, 620, 330}, kBold},
    {kPasteLabel, L"STATIC", L"Вставлять через буфер обмена в программах:", kLabelStyle, 0,
     {318, 334, 620, 356}, kBold},
    {kNoAbbreviationsLabel, L"STATIC", L"Не раскрывать сокращения в программах:", kLabelStyle,
     0, {318, 360, 620, 382}, kBold},
    {kSharedFolderLabel, L"STATIC", L"Общая папка с записями:", kLabelStyle, 0,
     {318, 386, 620, 408}, kBold},
    {kBottomRule, L"STATIC", L"", SS_ETCHEDHORZ, 0, {0, 461, 802, 463}, kNormal},
};

// The labels of the bottom panel's rows and their fields; the shared
// folder's field leaves room for its «Обзор…».
constexpr int kRowLabels[] = {kHotkeyLabel, kSearchHotkeyLabel, kEmulateLabel,
                              kPasteLabel,  kNoAbbreviationsLabel, kSharedFolderLabel};
constexpr int kRowFields[] = {kHK0, kSearchHotkey, kEmulateField, kPasteField,
                              kNoAbbreviationsField};

// The bottom panel's spacing at 96 DPI.
constexpr int kMargin = 8;
constexpr int kButtonGap = 4;       // between flat buttons in a row
constexpr int kButtonPadding = 12;  // around a flat button's picture and caption
constexpr int kPictureGap = 4;      // the flat button's own gap after its picture
constexpr int kRuleGap = 10;        // on each side of the vertical rule
constexpr int kLabelGap = 6;        // between a label and its field
constexpr int kFieldMinWidth = 170;
constexpr int kFolderFieldMinWidth = 120;  // left of «Обзор…»
constexpr int kCheckWidth = 20;     // a check box's box and the gap after it
constexpr int kPushButtonWidth = 120;
constexpr int kBrowsePadding = 24;  // around «Обзор…»'s caption

struct Column {
  const wchar_t* caption;
  int width96;
};
constexpr Column kColumns[] = {
    {L"Текст в контекстном меню", 226},  // caption: the menu text
    {L"Вставляемый текст", 300},         // first sub-item
    {L"Группа", 155},                    // second sub-item
    {L"Сокращение", 100},                // third sub-item
};

// PopupMenu2 in its order, each item with the button that has the same
// caption and picture.
struct MenuDef {
  ListMenuItem item;
  const wchar_t* caption;
  Picture picture;
  int button;
};
constexpr MenuDef kListMenu[] = {
    {ListMenuItem::N3, L"Добавить", Picture::Add, kSpeedButton1},
    {ListMenuItem::N4, L"Редактировать", Picture::Edit, kSpeedButton2},
    {ListMenuItem::N5, L"Удалить", Picture::Delete, kSpeedButton3},
    {ListMenuItem::N7, L"Переместить выше", Picture::MoveUp, kSpeedButton6},
    {ListMenuItem::N8, L"Переместить ниже", Picture::MoveDown, kSpeedButton7},
};

// The item's place in kListMenu, and its picture's in pictures_.
std::size_t Slot(ListMenuItem item) {
  return static_cast<std::size_t>(item) - static_cast<std::size_t>(ListMenuItem::N3);
}

ListMenuItem MenuItemOf(RowCommand command) {
  switch (command) {
    case RowCommand::Edit: return ListMenuItem::N4;
    case RowCommand::Delete: return ListMenuItem::N5;
    case RowCommand::MoveUp: return ListMenuItem::N7;
    case RowCommand::MoveDown: return ListMenuItem::N8;
  }
  return ListMenuItem::N3;
}

bool IsChecked(HWND box) { return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Check(HWND box, bool on) {
  ::SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

const ControlDef& Def(int id) {
  for (const ControlDef& c : kControls) {
    if (c.id == id) return c;
  }
  throw std::logic_error("no such control in the settings window");
}

POINT ScreenPointOf(HWND window, LPARAM clientPoint) {
  POINT p{static_cast<short>(LOWORD(clientPoint)), static_cast<short>(HIWORD(clientPoint))};
  ::ClientToScreen(window, &p);
  return p;
}

}  // namespace

SettingsWindowView::SettingsWindowView(HINSTANCE instance, HWND window)
    : instance_(instance), window_(window) {
  CreateControls();
  CreateListMenu();
}

void SettingsWindowView::Attach(SettingsWindow& logic, std::function<void()> save,
                                std::function<void()> reload) {
  logic_ = &logic;
  save_ = std::move(save);
  reload_ = std::move(reload);
}

void SettingsWindowView::Detach() {
  exchangeButtons_.Detach();
  logic_ = nullptr;
  save_ = nullptr;
  reload_ = nullptr;
}

void SettingsWindowView::CreateControls() {
  RegisterFlatButtonClass(instance_);
  if (!qs::win32::CreateControls(window_, instance_, kControls) ||
      !exchangeButtons_.Create(window_, instance_, Item(kBitBtn1))) {
    throw std::runtime_error(std::string("Не удалось создать элементы окна настроек: "_cp1251) +
                             LastErrorText());
  }
  HWND list = Item(kListView1);
  constexpr DWORD kListExStyle = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
  ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, kListExStyle, kListExStyle);
  int index = 0;
  for (const Column& c : kColumns) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(c.caption);
    column.cx = c.width96;
    column.iSubItem = index;
    ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&column));
    ++index;
  }
  focus_.Remember(Item(kBitBtn1));
}

void SettingsWindowView::CreateListMenu() {
  listMenu_.reset(::CreatePopupMenu());
  if (!listMenu_) return;
  for (const MenuDef& m : kListMenu) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP;
    info.wID = static_cast<UINT>(m.item);
    info.dwTypeData = const_cast<wchar_t*>(m.caption);
    info.hbmpItem = HBMMENU_CALLBACK;
    ::InsertMenuItemW(listMenu_.get(), ::GetMenuItemCount(listMenu_.get()), TRUE, &info);
  }
}

// The old fonts and pictures go once no control shows them any more.
SIZE SettingsWindowView::ApplyDpi(UINT dpi) {
  ViewFonts fonts(kFonts, dpi);
  PlaceControls(window_, kControls, dpi, fonts);
  exchangeButtons_.Place(window_, dpi, fonts);
  fonts_ = std::move(fonts);
  int index = 0;
  for (const Column& c : kColumns) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(c.caption);
    column.cx = Scale(c.width96, dpi);
    ::SendMessageW(Item(kListView1), LVM_SETCOLUMNW, static_cast<WPARAM>(index++),
                   reinterpret_cast<LPARAM>(&column));
  }
  pictureSize_ = PictureSize(dpi);
  std::array<unique_hbitmap, 5> pictures;
  for (const MenuDef& m : kListMenu) {
    const std::size_t slot = Slot(m.item);
    pictures[slot] = LoadPictureBitmap(instance_, m.picture, pictureSize_);
    SetFlatButtonPicture(Item(m.button), pictures[slot].get());
  }
  pictures_ = std::move(pictures);
  return PlaceBottomPanel(dpi);
}

// Each flat button is as wide as its picture and caption, the shorter row
// stretched to the end of the longer; the labels are as wide as the wider
// of them, the fields take the rest of their rows, and the check boxes are
// as wide as their texts. Where the design's width is too narrow for that
// at this font, the window grows wider: every text shows whole.
SIZE SettingsWindowView::PlaceBottomPanel(UINT dpi) {
  const auto scaled = [dpi](int length96) { return Scale(length96, dpi); };
  const auto textWidth = [this](int id) {
    return TextWidth(Item(id), fonts_[Def(id).font], WindowText(Item(id)).c_str());
  };
  // Moves a control within its row of the table.
  const auto place = [this, dpi](int id, int left, int right) {
    const RECT row = Scale(Def(id).bounds96, dpi);
    ::SetWindowPos(Item(id), nullptr, left, row.top, right - left, row.bottom - row.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  };

  const std::vector<std::vector<int>> buttonRows = {
      {kSpeedButton1, kSpeedButton2, kSpeedButton3}, {kSpeedButton6, kSpeedButton7}};
  const auto buttonWidth = [&](int id) {
    return pictureSize_ + scaled(kPictureGap) + textWidth(id) + scaled(kButtonPadding);
  };
  const auto rowWidth = [&](const std::vector<int>& row) {
    int width = scaled(kButtonGap) * static_cast<int>(row.size() - 1);
    for (const int id : row) width += buttonWidth(id);
    return width;
  };
  int buttons = 0;
  for (const auto& row : buttonRows) buttons = std::max(buttons, rowWidth(row));
  for (const auto& row : buttonRows) {
    const int count = static_cast<int>(row.size());
    const int extra = buttons - rowWidth(row);
    int x = scaled(kMargin);
    for (int i = 0; i < count; ++i) {
      const int width = buttonWidth(row[i]) + extra / count + (i < extra % count ? 1 : 0);
      place(row[i], x, x + width);
      x += width + scaled(kButtonGap);
    }
  }

  const int rule = scaled(kMargin) + buttons + scaled(kRuleGap);
  place(kButtonsRule, rule, rule + scaled(2));
  const int left = rule + scaled(2) + scaled(kRuleGap);
  int labels = 0;
  for (const int label : kRowLabels) labels = std::max(labels, textWidth(label));
  const int fields = left + labels + scaled(kLabelGap);
  const int browse = textWidth(kSharedFolderBrowse) + scaled(kBrowsePadding);
  const int boxes = std::max(textWidth(kCheckBox1), textWidth(kCheckBox2)) + scaled(kCheckWidth);
  const int width = std::max(
      {scaled(kClientSize96.cx), fields + scaled(kFieldMinWidth + kMargin),
       fields + scaled(kFolderFieldMinWidth + kButtonGap) + browse + scaled(kMargin),
       left + boxes + scaled(kMargin)});
  const int right = width - scaled(kMargin);
  for (const int label : kRowLabels) place(label, left, left + labels);
  for (const int field : kRowFields) place(field, fields, right);
  place(kSharedFolderBrowse, right - browse, right);
  place(kSharedFolderField, fields, right - browse - scaled(kButtonGap));
  for (const int box : {kCheckBox1, kCheckBox2}) place(box, left, right);
  for (const int across : {kListView1, kBottomRule}) place(across, 0, width);
  place(kBitBtn2, right - scaled(kPushButtonWidth), right);
  return {width, scaled(kClientSize96.cy)};
}

HBITMAP SettingsWindowView::PictureOf(ListMenuItem item) const {
  const std::size_t slot = Slot(item);
  return slot < pictures_.size() ? pictures_[slot].get() : nullptr;
}

std::optional<std::size_t> SettingsWindowView::SelectedRow() const {
  const auto row =
      ::SendMessageW(Item(kListView1), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  if (row < 0) return std::nullopt;
  return static_cast<std::size_t>(row);
}

void SettingsWindowView::ShowRows(const std::vector<ListRow>& rows) {
  sharedRows_.assign(rows.size(), false);
  for (std::size_t i = 0; i < rows.size(); ++i) sharedRows_[i] = rows[i].shared;
  BeginUpdate();
  HWND list = Item(kListView1);
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  ::SendMessageW(list, LVM_SETITEMCOUNT, rows.size(), 0);
  int index = 0;
  for (const ListRow& row : rows) {
    std::wstring caption = Utf8ToWide(row.menuText);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = caption.data();
    const auto inserted = ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    if (inserted < 0) break;
    SetCellText(list, static_cast<std::size_t>(inserted), 1, Utf8ToWide(row.insertedText));
    SetCellText(list, static_cast<std::size_t>(inserted), 2, Utf8ToWide(row.group));
    SetCellText(list, static_cast<std::size_t>(inserted), 3, Utf8ToWide(row.abbreviation));
    ++index;
  }
  EndUpdate();
}

void SettingsWindowView::SelectRow(std::optional<std::size_t> row) {
  if (row) {
    SelectListRow(Item(kListView1), *row);
  } else {
    SetRowState(Item(kListView1), -1, LVIS_SELECTED, 0);
  }
}

void SettingsWindowView::SetCommandEnabled(RowCommand command, bool enabled) {
  const MenuDef& m = kListMenu[Slot(MenuItemOf(command))];
  ::EnableWindow(Item(m.button), enabled ? TRUE : FALSE);
  ::EnableMenuItem(listMenu_.get(), static_cast<UINT>(m.item),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void SettingsWindowView::BeginUpdate() {
  if (updateDepth_++ == 0) ::SendMessageW(Item(kListView1), WM_SETREDRAW, FALSE, 0);
}

void SettingsWindowView::EndUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ != 0) return;
  HWND list = Item(kListView1);
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::RedrawWindow(list, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// The controls report their changes while they are being filled in; those
// notices are not the user's, and EditedOptions ignores them, or they would
// write half-shown options into the model.
void SettingsWindowView::ShowOptions(const ShownOptions& options) {
  showingOptions_ = true;
  ::SendMessageW(Item(kHK0), HKM_SETHOTKEY, HotkeyFieldFromShortcut(options.hotkey), 0);
  ::SendMessageW(Item(kSearchHotkey), HKM_SETHOTKEY,
                 HotkeyFieldFromShortcut(options.searchHotkey), 0);
  Check(Item(kCheckBox1), options.autostart);
  Check(Item(kCheckBox2), options.monitorClipboard);
  ::SetWindowTextW(Item(kEmulateField), Utf8ToWide(options.emulateIn).c_str());
  ::SetWindowTextW(Item(kNoAbbreviationsField), Utf8ToWide(options.noAbbreviationsIn).c_str());
  ::SetWindowTextW(Item(kPasteField), Utf8ToWide(options.pasteIn).c_str());
  ::SetWindowTextW(Item(kSharedFolderField), Utf8ToWide(options.sharedFolder).c_str());
  showingOptions_ = false;
}

std::optional<ShownOptions> SettingsWindowView::EditedOptions() const {
  if (showingOptions_) return std::nullopt;
  ShownOptions options;
  options.hotkey = ShortcutFromHotkeyField(
      static_cast<WORD>(::SendMessageW(Item(kHK0), HKM_GETHOTKEY, 0, 0)));
  options.searchHotkey = ShortcutFromHotkeyField(
      static_cast<WORD>(::SendMessageW(Item(kSearchHotkey), HKM_GETHOTKEY, 0, 0)));
  options.autostart = IsChecked(Item(kCheckBox1));
  options.monitorClipboard = IsChecked(Item(kCheckBox2));
  options.emulateIn = WideToUtf8(WindowText(Item(kEmulateField)));
  options.noAbbreviationsIn = WideToUtf8(WindowText(Item(kNoAbbreviationsField)));
  options.pasteIn = WideToUtf8(WindowText(Item(kPasteField)));
  options.sharedFolder = WideToUtf8(WindowText(Item(kSharedFolderField)));
  return options;
}

void SettingsWindowView::FocusHotkeyField() { ::SetFocus(Item(kHK0)); }

void SettingsWindowView::FocusSearchHotkeyField() { ::SetFocus(Item(kSearchHotkey)); }

std::optional<ListMenuItem> SettingsWindowView::TrackListMenu(POINT screen) {
  if (!listMenu_) return std::nullopt;
  const BOOL picked = ::TrackPopupMenu(
      listMenu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x,
      screen.y, 0, window_, nullptr);
  if (picked < static_cast<BOOL>(ListMenuItem::N3) ||
      picked > static_cast<BOOL>(ListMenuItem::N8)) {
    return std::nullopt;
  }
  return static_cast<ListMenuItem>(picked);
}

bool SettingsWindowView::MeasureMenuPicture(MEASUREITEMSTRUCT& item) const {
  if (item.CtlType != ODT_MENU || !PictureOf(static_cast<ListMenuItem>(item.itemID))) return false;
  // A little room on both sides, so that the caption does not touch it.
  item.itemWidth = static_cast<UINT>(pictureSize_ + 2 * Scale(3, WindowDpi(window_)));
  item.itemHeight = static_cast<UINT>(pictureSize_);
  return true;
}

bool SettingsWindowView::DrawMenuPicture(const DRAWITEMSTRUCT& item) const {
  if (item.CtlType != ODT_MENU) return false;
  HBITMAP picture = PictureOf(static_cast<ListMenuItem>(item.itemID));
  if (!picture) return false;
  BITMAP info{};
  if (!::GetObjectW(picture, sizeof info, &info)) return true;
  const bool disabled = (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  const int x = item.rcItem.left + (item.rcItem.right - item.rcItem.left - info.bmWidth) / 2;
  const int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - info.bmHeight) / 2;
  DrawPicture(item.hDC, picture, x, y, !disabled);
  return true;
}

// Key preview: Esc is the window's before any control sees it. It ends a
// drag of a row, and otherwise runs the reload routine.
bool SettingsWindowView::PreTranslateMessage(MSG& msg) {
  return TranslateWindowKeys(window_, msg, [this](const MSG& key) {
    if (key.message != WM_KEYDOWN || key.wParam != VK_ESCAPE) return false;
    if (drag_.active()) {
      drag_.Cancel();
    } else if (logic_) {
      RunGuarded(window_, [this] { logic_->FormKeyPress(kCharEscape); });
    }
    return true;
  });
}

std::optional<LRESULT> SettingsWindowView::HandleMessage(UINT message, WPARAM wParam,
                                                         LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;

    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == static_cast<UINT_PTR>(kListView1)) return OnListNotify(*header);
      return std::nullopt;
    }

    case WM_CONTEXTMENU: OnContextMenu(reinterpret_cast<HWND>(wParam), lParam); return 0;

    case WM_MEASUREITEM:
      if (MeasureMenuPicture(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
      return std::nullopt;

    case WM_DRAWITEM:
      if (DrawMenuPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
      return std::nullopt;

    case WM_MOUSEMOVE:
      if (drag_.active()) OnDragMove(ScreenPointOf(window_, lParam));
      return 0;

    case WM_LBUTTONUP:
      if (drag_.active()) OnDrop(ScreenPointOf(window_, lParam));
      return 0;

    case WM_CAPTURECHANGED:
      if (drag_.active()) drag_.Cancel();
      return 0;

    case DM_GETDEFID: return DefaultButtonId(window_);

    case WM_ACTIVATE: OnActivate(LOWORD(wParam) != WA_INACTIVE); return 0;

    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));

    default: return std::nullopt;
  }
}

void SettingsWindowView::OnCommand(int id, int code) {
  if (id == kHK0 || id == kSearchHotkey || id == kEmulateField || id == kPasteField ||
      id == kNoAbbreviationsField || id == kSharedFolderField) {
    if (code == EN_CHANGE) OnOptionsEdited();
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kBitBtn1:  // the button, and Enter
      // The hotkey field does not report every change (Wine's says nothing
      // when Backspace clears it): the save reads it once more.
      OnOptionsEdited();
      if (save_) save_();
      return;
    case kBitBtn2:  // the button, and Esc
      if (reload_) reload_();
      return;
    case kCheckBox1:
    case kCheckBox2: OnOptionsEdited(); return;
    case kSharedFolderBrowse:
      // The chooser's answer shows every option again: the model must hold
      // what the fields show first (see kBitBtn1).
      OnOptionsEdited();
      if (logic_) logic_->SharedFolderBrowseClick();
      return;
    default:
      if (exchangeButtons_.OnClick(id)) return;
      break;
  }
  if (!logic_) return;
  switch (id) {
    case kSpeedButton1: logic_->SpeedButton1Click(); break;
    case kSpeedButton2: logic_->SpeedButton2Click(); break;
    case kSpeedButton3: logic_->SpeedButton3Click(); break;
    case kSpeedButton6: logic_->SpeedButton6Click(); break;
    case kSpeedButton7: logic_->SpeedButton7Click(); break;
    default: break;
  }
}

void SettingsWindowView::OnOptionsEdited() {
  if (!logic_) return;
  if (const auto options = EditedOptions()) logic_->OptionsEdited(*options);
}

LRESULT SettingsWindowView::OnListNotify(const NMHDR& header) {
  if (!logic_) return 0;
  switch (header.code) {
    case NM_CLICK: logic_->ListView1Click(); break;
    case NM_DBLCLK: logic_->ListView1DblClick(); break;
    case LVN_BEGINDRAG: drag_.Begin(header.hwndFrom, window_); break;
    case NM_CUSTOMDRAW: return OnListCustomDraw(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
    default: break;
  }
  return 0;
}

// The shared library's rows are drawn in the dimmed text colour.
LRESULT SettingsWindowView::OnListCustomDraw(const NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
      if (row < sharedRows_.size() && sharedRows_[row]) {
        const_cast<NMLVCUSTOMDRAW&>(draw).clrText = ::GetSysColor(COLOR_GRAYTEXT);
        return CDRF_NEWFONT;
      }
      return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

// PopupMenu2 belongs to the list alone. Opened from the keyboard, it shows
// under the selected row, or at the list's corner.
void SettingsWindowView::OnContextMenu(HWND control, LPARAM at) {
  HWND list = Item(kListView1);
  if (control != list || !logic_) return;
  POINT screen{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  if (at == -1) {
    RECT row{};
    row.left = LVIR_BOUNDS;
    const auto selected = SelectedRow();
    if (selected &&
        ::SendMessageW(list, LVM_GETITEMRECT, *selected, reinterpret_cast<LPARAM>(&row))) {
      screen = {row.left, row.bottom};
    } else {
      screen = {0, 0};
    }
    ::ClientToScreen(list, &screen);
  }
  logic_->PopupMenu2Popup();
  const auto item = TrackListMenu(screen);
  if (!item) return;
  switch (*item) {
    case ListMenuItem::N3: logic_->SpeedButton1Click(); break;
    case ListMenuItem::N4: logic_->SpeedButton2Click(); break;
    case ListMenuItem::N5: logic_->SpeedButton3Click(); break;
    case ListMenuItem::N7: logic_->N7Click(); break;
    case ListMenuItem::N8: logic_->N8Click(); break;
  }
}

void SettingsWindowView::OnDragMove(POINT screen) {
  drag_.Track(screen, logic_ && logic_->ListView1DragOver(DragSource::ListView1));
}

// Only the list takes the drop; released anywhere else, the drag ends with
// nothing changed.
void SettingsWindowView::OnDrop(POINT screen) {
  const ListDropTarget target = drag_.Drop(screen);
  if (!target.onList || !logic_ || !logic_->ListView1DragOver(DragSource::ListView1)) return;
  logic_->ListView1DragDrop(target.row);
}

void SettingsWindowView::FocusSaveButton() {
  focusSaveOnActivate_ = true;
  if (::GetActiveWindow() == window_) OnActivate(true);
}

// The focused control is remembered while the window is inactive or hidden;
// "Сохранить" takes the focus after a reload asked for it.
void SettingsWindowView::OnActivate(bool active) {
  if (!active) {
    focus_.Deactivated(window_);
    return;
  }
  if (focusSaveOnActivate_) {
    focus_.Remember(Item(kBitBtn1));
    focusSaveOnActivate_ = false;
  }
  focus_.Activated(window_);
}

}  // namespace qs::win32
