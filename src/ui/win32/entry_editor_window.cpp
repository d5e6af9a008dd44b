#include "ui/win32/entry_editor_window.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "model/cp1251.h"
#include "platform/key_codes.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/ui_metrics.h"
#include "ui/entry_editor.h"
#include "ui/tag_buttons.h"
#include "ui/win32/flat_button.h"
#include "ui/win32/window_proc.h"

namespace qs::win32 {
namespace {

constexpr ModalWindow::WindowClass kWindow{
    L"QuipstreamEditorWindow",
    L"Добавление записи",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
    WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
    {633, 318},
    true,
    "Не удалось создать окно записи: "_cp1251,
};

enum FontIndex : int { kNormal, kBold, kTitleFont };
constexpr FontStyle kFonts[] = {{8, false}, {8, true}, {10, true}};

// Enter and Esc arrive as IDOK and IDCANCEL from the keyboard interface.
enum ControlId : int {
  kBtn1 = IDOK,         // "Сохранить", the default button
  kBitBtn1 = IDCANCEL,  // "Отмена"
  kRzEdit1 = 1001,      // menu text
  kMmo2,                // inserted text
  kComboBox1,           // group
  kMenuLabel,
  kTextLabel,
  kGroupLabel,
  kCaretLabel,
  kSpeedButton7,  // "+": the group manager
  kAbbreviation,
  kAbbreviationLabel,
  kTagButtonFirst = 1100,
};

constexpr DWORD kMmo2Style =
    WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_NOHIDESEL;

// Those with WS_TABSTOP come in tab order: menu text, abbreviation,
// inserted text, "Сохранить", "Отмена", group box. The tag buttons follow
// the table.
constexpr ControlDef kControls[] = {
    {kRzEdit1, L"EDIT", L"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, {8, 26, 625, 48}, kNormal},
    {kAbbreviation, L"EDIT", L"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, {104, 54, 300, 76},
     kNormal},
    {kMmo2, L"EDIT", L"", kMmo2Style, WS_EX_CLIENTEDGE, {8, 108, 625, 228}, kNormal},
    {kBtn1, L"BUTTON", L"Сохранить", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {8, 284, 128, 312}, kNormal},
    {kBitBtn1, L"BUTTON", L"Отмена", WS_TABSTOP | BS_PUSHBUTTON, 0, {505, 284, 625, 312}, kNormal},
    // The height includes the dropped-down list.
    {kComboBox1, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0,
     {8, 254, 190, 454}, kNormal},
    {kMenuLabel, L"STATIC", L"Текст в меню", SS_CENTER | SS_NOPREFIX, 0, {8, 6, 625, 24},
     kTitleFont},
    {kAbbreviationLabel, L"STATIC", L"Сокращение", SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, 0,
     {8, 54, 100, 76}, kBold},
    // Its right end is moved to the tag buttons of its line (PlaceTagButtons).
    {kTextLabel, L"STATIC", L"Вставляемый текст", SS_CENTER | SS_NOPREFIX, 0, {8, 85, 475, 103},
     kTitleFont},
    {kGroupLabel, L"STATIC", L"Группа:", SS_LEFT | SS_NOPREFIX, 0, {8, 236, 190, 252}, kBold},
    {kCaretLabel, L"STATIC", L"Управление кареткой:", SS_LEFT | SS_NOPREFIX, 0,
     {236, 236, 625, 252}, kBold},
    {kSpeedButton7, kFlatButtonClass, L"+", 0, 0, {194, 254, 216, 276}, kTitleFont},
};

// Where the tag buttons go, at 96 DPI: the two beside the label of the
// inserted text end at the right margin, the caret row starts under its
// label.
constexpr int kRightMargin = 625;
constexpr RECT kTextLabelRow{0, 83, 0, 105};
constexpr RECT kCaretRow{236, 254, 0, 276};
constexpr int kTagGap = 3;
constexpr int kTagPadding = 12;

void SetText(HWND control, std::string_view utf8) {
  ::SetWindowTextW(control, Utf8ToWide(utf8).c_str());
}

std::string TextOf(HWND control) { return WideToUtf8(WindowText(control)); }

}  // namespace

EntryEditorWindow::EntryEditorWindow(HINSTANCE instance, HWND owner) : ModalWindow(owner, owner) {
  Create(instance, kWindow);
}

void EntryEditorWindow::CreateControls(HINSTANCE instance) {
  bool created = qs::win32::CreateControls(hwnd(), instance, kControls);
  tooltips_.emplace(instance, hwnd());
  int index = 0;
  for (const TagButton& tag : TagButtons()) {
    HWND button = ::CreateWindowExW(
        0, kFlatButtonClass, Cp1251ToWide(tag.caption).c_str(), WS_CHILD | WS_VISIBLE | WS_GROUP, 0,
        0, 0, 0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTagButtonFirst + index)),
        instance, nullptr);
    if (!button) created = false;
    tooltips_->Add(button, tag.hint);
    ++index;
  }
  if (!created) {
    throw std::runtime_error(std::string("Не удалось создать элементы окна записи: "_cp1251) +
                             LastErrorText());
  }
  tooltips_->Add(Item(kSpeedButton7), "Добавить группу"_cp1251);
  tooltips_->Add(Item(kAbbreviation),
                 "Наберите сокращение в любой программе и нажмите пробел, Tab или Enter: "
                 "оно заменится вставляемым текстом"_cp1251);
  for (HWND field : {Item(kRzEdit1), Item(kMmo2)}) {
    ::SetWindowSubclass(field, &EntryEditorWindow::FieldProc, 0, reinterpret_cast<DWORD_PTR>(this));
  }
  RememberFocus(Item(kRzEdit1));
}

void EntryEditorWindow::ApplyDpi(UINT dpi) {
  ViewFonts fonts(kFonts, dpi);
  PlaceControls(hwnd(), kControls, dpi, fonts);
  fonts_ = std::move(fonts);
  PlaceTagButtons(dpi);
}

// Each tag button is as wide as its caption needs. Where the caret row
// would run past the right margin at this font, the window grows wider,
// and the controls that end at the margin with it.
void EntryEditorWindow::PlaceTagButtons(UINT dpi) {
  const auto tags = TagButtons();
  const int gap = Scale(kTagGap, dpi);
  std::vector<int> widths;
  int labelRowWidth = 0;
  int caretRowWidth = 0;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    HWND button = Item(kTagButtonFirst + static_cast<int>(i));
    widths.push_back(TextWidth(button, fonts_[kNormal], Cp1251ToWide(tags[i].caption).c_str()) +
                     Scale(kTagPadding, dpi));
    (tags[i].place == TagButtonPlace::TextLabel ? labelRowWidth : caretRowWidth) +=
        widths.back() + gap;
  }
  const int caretRowEnd = Scale(kCaretRow.left, dpi) + caretRowWidth - gap;
  const int extra = std::max(0, caretRowEnd - Scale(kRightMargin, dpi));
  if (extra > 0) Widen(extra, dpi);
  auto place = [&](std::size_t i, int x, const RECT& row96) {
    HWND button = Item(kTagButtonFirst + static_cast<int>(i));
    const int top = Scale(row96.top, dpi);
    ::SetWindowPos(button, nullptr, x, top, widths[i], Scale(row96.bottom, dpi) - top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[kNormal]), TRUE);
  };

  int labelX = Scale(kRightMargin, dpi) + extra - labelRowWidth + gap;
  // The label is centred in the room the buttons leave it, clear of them.
  RECT label{};
  ::GetWindowRect(Item(kTextLabel), &label);
  ::MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&label), 2);
  ::SetWindowPos(Item(kTextLabel), nullptr, 0, 0, labelX - gap - label.left,
                 label.bottom - label.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  int caretX = Scale(kCaretRow.left, dpi);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (tags[i].place == TagButtonPlace::TextLabel) {
      place(i, labelX, kTextLabelRow);
      labelX += widths[i] + gap;
    } else {
      place(i, caretX, kCaretRow);
      caretX += widths[i] + gap;
    }
  }
}

// The window as designed, `extra` pixels wider: the fields and the labels
// over them end that much further right, and "Отмена" moves along.
void EntryEditorWindow::Widen(int extra, UINT dpi) {
  for (const int id : {kRzEdit1, kMmo2, kMenuLabel, kCaretLabel, kBitBtn1}) {
    HWND control = Item(id);
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
    if (id == kBitBtn1) r.left += extra;
    ::SetWindowPos(control, nullptr, r.left, r.top, r.right + extra - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const SIZE client{Scale(kWindow.client96.cx, dpi) + extra, Scale(kWindow.client96.cy, dpi)};
  const SIZE size = WindowSizeForClient(client, kWindow.style, kWindow.exStyle, dpi);
  ::SetWindowPos(hwnd(), nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The labels and buttons sit on white, as the window does.
std::optional<LRESULT> EntryEditorWindow::OnMessage(UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORBTN) return std::nullopt;
  ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
  return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
}

void EntryEditorWindow::OnClick(int id) {
  if (!logic_) return;
  switch (id) {
    case kBtn1: logic_->btn1Click(); return;
    case kBitBtn1: logic_->BitBtn1Click(); return;
    case kSpeedButton7: logic_->SpeedButton7Click(); return;
    default: break;
  }
  const int tag = id - kTagButtonFirst;
  if (tag >= 0 && static_cast<std::size_t>(tag) < TagButtons().size()) {
    logic_->SpeedButton1Click(static_cast<std::size_t>(tag));
  }
}

// Key preview: Esc is the dialog's before any control sees it, except while
// the group box has its list open, which Esc then closes.
bool EntryEditorWindow::PreviewKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE ||
      ::SendMessageW(Item(kComboBox1), CB_GETDROPPEDSTATE, 0, 0)) {
    return false;
  }
  if (logic_) RunGuarded(hwnd(), [&] { logic_->FormKeyPress(kCharEscape); });
  return true;
}

LRESULT CALLBACK EntryEditorWindow::FieldProc(HWND field, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  auto* editor = reinterpret_cast<EntryEditorWindow*>(self);
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(field, &EntryEditorWindow::FieldProc, 0);
    return ::DefSubclassProc(field, message, wParam, lParam);
  }
  LRESULT result = 0;
  RunGuarded(editor->hwnd(), [&] { result = editor->OnFieldMessage(field, message, wParam, lParam); });
  return result;
}

// The two text fields tell the logic about their keys before they handle
// them themselves.
LRESULT EntryEditorWindow::OnFieldMessage(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool inserted = field == Item(kMmo2);
  if (inserted && message == WM_GETDLGCODE) {
    // A multi-line field wants every key, Tab included; Tab moves on here.
    LRESULT code = ::DefSubclassProc(field, message, wParam, lParam);
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
      code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    }
    return code;
  }
  if (logic_ && inserted && message == WM_KEYDOWN) {
    const KeysDown down{::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_BACK) < 0};
    logic_->mmo2KeyDown(static_cast<unsigned>(wParam), down);
  }
  if (logic_ && inserted && message == WM_CHAR) {
    // Windows types Ctrl+Backspace as 127; Wine types it as 8, a backspace
    // that the field then ignores. Ctrl+H, the other way to type 8, does
    // not hold Backspace down.
    if (wParam == '\b' && ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_BACK) < 0) {
      wParam = kCharCtrlBackspace;
    }
    wParam = static_cast<WPARAM>(logic_->mmo2KeyPress(static_cast<char32_t>(wParam)));
    if (wParam == 0) return 0;
  }
  if (logic_ && !inserted && message == WM_CHAR && wParam == kCharReturn) {
    // Only Ctrl+M gets here: Enter itself presses "Сохранить".
    logic_->RzEdit1KeyPress(kCharReturn);
    return 0;
  }
  return ::DefSubclassProc(field, message, wParam, lParam);
}

void EntryEditorWindow::SetTitle(std::string_view utf8) { SetText(hwnd(), utf8); }
void EntryEditorWindow::SetMenuLabel(std::string_view utf8) { SetText(Item(kMenuLabel), utf8); }
void EntryEditorWindow::SetTextLabel(std::string_view utf8) { SetText(Item(kTextLabel), utf8); }

std::string EntryEditorWindow::MenuText() const { return TextOf(Item(kRzEdit1)); }
void EntryEditorWindow::SetMenuText(std::string_view utf8) { SetText(Item(kRzEdit1), utf8); }
void EntryEditorWindow::FocusMenuText() { ::SetFocus(Item(kRzEdit1)); }

std::string EntryEditorWindow::Abbreviation() const { return TextOf(Item(kAbbreviation)); }
void EntryEditorWindow::SetAbbreviation(std::string_view utf8) {
  SetText(Item(kAbbreviation), utf8);
}
void EntryEditorWindow::FocusAbbreviation() { ::SetFocus(Item(kAbbreviation)); }

std::string EntryEditorWindow::InsertedText() const { return TextOf(Item(kMmo2)); }
void EntryEditorWindow::SetInsertedText(std::string_view utf8) { SetText(Item(kMmo2), utf8); }

void EntryEditorWindow::SelectAllInsertedText() { ::SendMessageW(Item(kMmo2), EM_SETSEL, 0, -1); }

void EntryEditorWindow::ReplaceInsertedSelection(std::string_view utf8) {
  const std::wstring text = Utf8ToWide(utf8);
  ::SendMessageW(Item(kMmo2), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void EntryEditorWindow::PutCaretAtEnd() {
  HWND field = Item(kMmo2);
  const int end = ::GetWindowTextLengthW(field);
  ::SendMessageW(field, EM_SETSEL, static_cast<WPARAM>(end), end);
  ::SendMessageW(field, EM_SCROLLCARET, 0, 0);
}

// The tags it moves back over are ASCII: a character is a UTF-16 unit.
void EntryEditorWindow::MoveInsertedCaretBack(std::size_t characters) {
  HWND field = Item(kMmo2);
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const DWORD caret = end - static_cast<DWORD>(std::min<std::size_t>(characters, end));
  ::SendMessageW(field, EM_SETSEL, caret, caret);
}

void EntryEditorWindow::FocusInsertedText() { ::SetFocus(Item(kMmo2)); }

void EntryEditorWindow::OnShown() {
  if (logic_) logic_->FormShow();
}

// The dialog closes by any way (its buttons, Esc, the close button) with
// FormClose, once.
void EntryEditorWindow::Close() {
  if (EndModal() && logic_) logic_->FormClose();
}

void EntryEditorWindow::ClearGroupItems() {
  ::SendMessageW(Item(kComboBox1), CB_RESETCONTENT, 0, 0);
}

void EntryEditorWindow::AddGroupItem(std::string_view utf8) {
  const std::wstring text = Utf8ToWide(utf8);
  ::SendMessageW(Item(kComboBox1), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::size_t EntryEditorWindow::GroupItemCount() const {
  const auto count = ::SendMessageW(Item(kComboBox1), CB_GETCOUNT, 0, 0);
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

std::string EntryEditorWindow::GroupItem(std::size_t index) const {
  HWND box = Item(kComboBox1);
  const auto length = ::SendMessageW(box, CB_GETLBTEXTLEN, index, 0);
  if (length < 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto copied =
      ::SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return WideToUtf8(text);
}

std::optional<std::size_t> EntryEditorWindow::SelectedGroupIndex() const {
  const auto index = ::SendMessageW(Item(kComboBox1), CB_GETCURSEL, 0, 0);
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

void EntryEditorWindow::SelectGroupIndex(std::size_t index) {
  ::SendMessageW(Item(kComboBox1), CB_SETCURSEL, index, 0);
}

}  // namespace qs::win32
