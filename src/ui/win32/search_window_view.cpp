#include "ui/win32/search_window_view.h"

#include <algorithm>
#include <stdexcept>

#include "model/cp1251.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/ui_metrics.h"
#include "ui/search_window.h"
#include "ui/win32/list_view.h"
#include "ui/win32/window_proc.h"

namespace qs::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QuipstreamSearch";
constexpr wchar_t kTitle[] = L"Поиск";
constexpr DWORD kStyle = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// The list hands the focus back to the field through this message, once
// its own click handling is done.
constexpr UINT kFocusField = WM_APP + 1;

enum ControlId : int { kField = 1, kList };

// The layout at 96 DPI: the field across the top, the list below it.
constexpr int kWidth96 = 600;
constexpr int kMargin96 = 6;
constexpr int kFieldHeight96 = 24;
constexpr int kRowHeight96 = 20;
constexpr int kVisibleRows = 12;
constexpr int kTextPadding96 = 6;
constexpr FontStyle kFonts[] = {{9, false}};

constexpr DWORD kListStyle = LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
                             LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;

// The columns the list reports its rows' texts in; the rows are drawn over
// them as one line.
constexpr int kColumnPercent[] = {40, 20, 40};

COLORREF Blend(COLORREF a, COLORREF b) {
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
             (GetBValue(a) + GetBValue(b)) / 2);
}

// Draws a text from the left of the box, cut with an ellipsis at maxWidth;
// returns the width it took.
int DrawPart(HDC dc, const std::wstring& text, RECT box, int maxWidth, COLORREF color) {
  if (text.empty() || maxWidth <= 0) return 0;
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  const int width = std::min<int>(size.cx, maxWidth);
  box.right = std::min<LONG>(box.right, box.left + width);
  ::SetTextColor(dc, color);
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  return width;
}

// The height the list gives its rows: the taller of its font and its
// pictures, and whatever the system adds. An empty list is given a row for
// the asking.
int MeasureRowHeight(HWND list, int fallback) {
  const auto count = ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  if (count == 0) ::SendMessageW(list, LVM_SETITEMCOUNT, 1, LVSICF_NOINVALIDATEALL);
  RECT row{};
  row.left = LVIR_BOUNDS;
  const bool measured = ::SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  if (count == 0) ::SendMessageW(list, LVM_SETITEMCOUNT, 0, 0);
  return measured && row.bottom > row.top ? row.bottom - row.top : fallback;
}

[[noreturn]] void CannotCreate() {
  throw std::runtime_error(std::string("Не удалось создать окно поиска: "_cp1251) +
                           LastErrorText());
}

}  // namespace

SearchWindowView::SearchWindowView(HINSTANCE instance, HWND owner) {
  RegisterWindowClass(instance, &ObjectWindowProc<SearchWindowView>, kClassName, COLOR_WINDOW);
  // WM_NCCREATE takes ownership of the handle.
  if (!::CreateWindowExW(kExStyle, kClassName, kTitle, kStyle, 0, 0, 0, 0, owner, nullptr,
                         instance, this)) {
    CannotCreate();
  }
  const ControlDef controls[] = {
      {kField, L"EDIT", L"", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, {}, 0},
      {kList, WC_LISTVIEWW, L"", kListStyle, 0, {}, 0},
  };
  if (!CreateControls(hwnd(), instance, controls)) CannotCreate();
  constexpr DWORD kListExStyle = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
  ::SendMessageW(Item(kList), LVM_SETEXTENDEDLISTVIEWSTYLE, kListExStyle, kListExStyle);
  for (int column = 0; column < static_cast<int>(std::size(kColumnPercent)); ++column) {
    LVCOLUMNW info{};
    info.mask = LVCF_WIDTH | LVCF_SUBITEM;
    info.iSubItem = column;
    ::SendMessageW(Item(kList), LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(&info));
  }
  ::SetWindowSubclass(Item(kField), &SearchWindowView::FieldProc, 0,
                      reinterpret_cast<DWORD_PTR>(this));
  ApplyDpi(WindowDpi(hwnd()));
}

// The logic may be gone already: the window's last messages must not reach it.
SearchWindowView::~SearchWindowView() {
  logic_ = nullptr;
  if (HWND field = Item(kField)) {
    ::RemoveWindowSubclass(field, &SearchWindowView::FieldProc, 0);
  }
}

template <typename F>
void SearchWindowView::ToLogic(F&& handler) {
  if (logic_) RunGuarded(hwnd(), [&] { handler(*logic_); });
}

// The field across the top, the list below it with room for kVisibleRows
// rows, as tall as the list makes them at this DPI.
void SearchWindowView::ApplyDpi(UINT dpi) {
  HWND list = Item(kList);
  ViewFonts fonts(kFonts, dpi);
  for (const int id : {kField, kList}) {
    ::SendMessageW(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(fonts[0]), TRUE);
  }
  fonts_ = std::move(fonts);
  unique_himagelist spacer(::ImageList_Create(1, Scale(kRowHeight96, dpi), ILC_COLOR32, 1, 0));
  ::SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(spacer.get()));
  rowSpacer_ = std::move(spacer);
  const int rowHeight = MeasureRowHeight(list, Scale(kRowHeight96, dpi));

  const int width = Scale(kWidth96, dpi);
  const int margin = Scale(kMargin96, dpi);
  const int fieldBottom = margin + Scale(kFieldHeight96, dpi);
  const int listTop = fieldBottom + margin;
  ::SetWindowPos(Item(kField), nullptr, margin, margin, width - 2 * margin, fieldBottom - margin,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(list, nullptr, 0, listTop, width, kVisibleRows * rowHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);

  // The columns leave room for the scroll bar, so that no horizontal one appears.
  const int columnsWidth = width - ::GetSystemMetrics(SM_CXVSCROLL);
  for (int column = 0; column < static_cast<int>(std::size(kColumnPercent)); ++column) {
    ::SendMessageW(Item(kList), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                   MAKELPARAM(columnsWidth * kColumnPercent[column] / 100, 0));
  }
  const RECT client{0, 0, width, listTop + kVisibleRows * rowHeight};
  RECT frame = client;
  ::AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  ::SetWindowPos(hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void SearchWindowView::Show(ScreenPoint at, std::string_view query) {
  settingQuery_ = true;
  ::SetWindowTextW(Item(kField), Utf8ToWide(query).c_str());
  settingQuery_ = false;
  ::SendMessageW(Item(kField), EM_SETSEL, 0, -1);

  ShowAtPointer(hwnd(), at);
  ::SetForegroundWindow(hwnd());
  ::SetFocus(Item(kField));
}

void SearchWindowView::Hide() { ::ShowWindow(hwnd(), SW_HIDE); }

void SearchWindowView::SetRowCount(std::size_t count) {
  ::SendMessageW(Item(kList), LVM_SETITEMCOUNT, count, 0);
}

void SearchWindowView::SelectRow(std::optional<std::size_t> row) {
  if (row) {
    SelectListRow(Item(kList), *row);
  } else {
    SetRowState(Item(kList), -1, LVIS_SELECTED | LVIS_FOCUSED, 0);
  }
}

std::size_t SearchWindowView::PageRows() const {
  const auto rows = ::SendMessageW(Item(kList), LVM_GETCOUNTPERPAGE, 0, 0);
  return rows > 0 ? static_cast<std::size_t>(rows) : 1;
}

LRESULT SearchWindowView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kField && HIWORD(wParam) == EN_CHANGE) OnQueryEdited();
      return 0;

    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == static_cast<UINT_PTR>(kList)) return OnListNotify(*header);
      break;
    }

    case kFocusField: ::SetFocus(Item(kField)); return 0;

    // A click elsewhere makes another window the active one.
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) ToLogic([](SearchWindow& logic) { logic.Close(); });
      return 0;

    // Alt+F4 closes it as Esc does; the window itself stays for the next time.
    case WM_CLOSE: ToLogic([](SearchWindow& logic) { logic.Close(); }); return 0;

    default: break;
  }
  return ::DefWindowProcW(hwnd(), message, wParam, lParam);
}

// The field keeps the focus: the keys that move the list's selection, pick
// and close reach the logic from here.
LRESULT CALLBACK SearchWindowView::FieldProc(HWND field, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  auto* view = reinterpret_cast<SearchWindowView*>(self);
  switch (message) {
    case WM_KEYDOWN:
      if (view->OnFieldKey(wParam)) return 0;
      break;
    case WM_CHAR:
      // Enter and Esc did their work as keys; a single-line field would beep.
      if (wParam == L'\r' || wParam == 0x1B) return 0;
      break;
    default: break;
  }
  return ::DefSubclassProc(field, message, wParam, lParam);
}

bool SearchWindowView::OnFieldKey(WPARAM key) {
  std::optional<SearchMove> move;
  switch (key) {
    case VK_UP: move = SearchMove::Up; break;
    case VK_DOWN: move = SearchMove::Down; break;
    case VK_PRIOR: move = SearchMove::PageUp; break;
    case VK_NEXT: move = SearchMove::PageDown; break;
    case VK_RETURN: ToLogic([](SearchWindow& logic) { logic.PickSelected(); }); return true;
    case VK_ESCAPE: ToLogic([](SearchWindow& logic) { logic.Close(); }); return true;
    default: return false;
  }
  ToLogic([&](SearchWindow& logic) { logic.Move(*move); });
  return true;
}

void SearchWindowView::OnQueryEdited() {
  if (settingQuery_) return;
  const std::string query = WideToUtf8(WindowText(Item(kField)));
  ToLogic([&](SearchWindow& logic) { logic.QueryChanged(query); });
}

LRESULT SearchWindowView::OnListNotify(const NMHDR& header) {
  switch (header.code) {
    case NM_CUSTOMDRAW: return OnCustomDraw(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
    case LVN_GETDISPINFOW:
      OnGetDispInfo(const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)));
      return 0;
    case NM_CLICK: {
      const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
      if (row >= 0) {
        ToLogic([&](SearchWindow& logic) { logic.RowClicked(static_cast<std::size_t>(row)); });
      }
      return 0;
    }
    case NM_DBLCLK: {
      const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
      if (row >= 0) {
        ToLogic([&](SearchWindow& logic) { logic.PickRow(static_cast<std::size_t>(row)); });
      }
      return 0;
    }
    case NM_SETFOCUS: ::PostMessageW(hwnd(), kFocusField, 0, 0); return 0;
    default: return 0;
  }
}

// Each row is drawn whole, across the list's width.
LRESULT SearchWindowView::OnCustomDraw(const NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const auto position = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
      HWND list = Item(kList);
      RECT bounds{};
      bounds.left = LVIR_BOUNDS;
      ::SendMessageW(list, LVM_GETITEMRECT, position, reinterpret_cast<LPARAM>(&bounds));
      RECT client{};
      ::GetClientRect(list, &client);
      bounds.left = client.left;
      bounds.right = client.right;
      const bool selected =
          ::SendMessageW(list, LVM_GETITEMSTATE, position, LVIS_SELECTED) & LVIS_SELECTED;
      DrawRow(draw.nmcd.hdc, bounds, position, selected);
      return CDRF_SKIPDEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

// The menu text takes at most half the row, the group at most a quarter,
// the start of the inserted text what is left.
void SearchWindowView::DrawRow(HDC dc, const RECT& bounds, std::size_t position,
                               bool selected) const {
  if (!logic_) return;
  const SearchRowText row = logic_->RowText(position);
  const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF text = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  const COLORREF dim = selected ? Blend(text, back) : ::GetSysColor(COLOR_GRAYTEXT);
  ::SetDCBrushColor(dc, back);
  ::FillRect(dc, &bounds, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
  ::SetBkMode(dc, OPAQUE);
  ::SetBkColor(dc, back);
  HGDIOBJ oldFont = ::SelectObject(dc, fonts_[0]);

  const int padding = Scale(kTextPadding96, WindowDpi(hwnd()));
  RECT box = bounds;
  box.left += padding;
  box.right -= padding;
  const int width = box.right - box.left;
  box.left += DrawPart(dc, Utf8ToWide(row.menuText), box, width / 2, text) + 2 * padding;
  box.left += DrawPart(dc, Utf8ToWide(row.group), box, width / 4, dim) + 2 * padding;
  DrawPart(dc, Utf8ToWide(row.start), box, box.right - box.left, dim);
  ::SelectObject(dc, oldFont);
}

// The texts of the columns, for whoever reads the list (accessibility tools, the tests).
void SearchWindowView::OnGetDispInfo(NMLVDISPINFOW& info) {
  if (!(info.item.mask & LVIF_TEXT) || !info.item.pszText || info.item.cchTextMax <= 0) return;
  if (!logic_ || info.item.iItem < 0) return;
  const SearchRowText row = logic_->RowText(static_cast<std::size_t>(info.item.iItem));
  const std::string& part = info.item.iSubItem == 0   ? row.menuText
                            : info.item.iSubItem == 1 ? row.group
                                                      : row.start;
  const std::wstring text = Utf8ToWide(part);
  const std::size_t room = static_cast<std::size_t>(info.item.cchTextMax) - 1;
  const std::size_t length = std::min(text.size(), room);
  std::copy_n(text.c_str(), length, info.item.pszText);
  info.item.pszText[length] = L'\0';
}

}  // namespace qs::win32
