#include "ui/win32/fill_form_window.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "model/cp1251.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/ui_metrics.h"
#include "ui/fill_form.h"
#include "ui/win32/window_proc.h"

namespace qs::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QuipstreamFillForm";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_TOPMOST;
constexpr FontStyle kFonts[] = {{9, false}};

// Enter and Esc arrive as IDOK and IDCANCEL from the keyboard interface.
// Each field's controls take four ids from kFirstRow on.
enum ControlId : int { kInsert = IDOK, kCancel = IDCANCEL, kFirstRow = 1000 };
enum RowPart : int { kLabel, kInput, kMale, kFemale, kPartCount };

// The layout at 96 DPI; widths of texts are measured.
constexpr int kMargin96 = 10;
constexpr int kGap96 = 8;          // between rows, and between a label and its input
constexpr int kFieldPadding96 = 8;  // an input's height beyond its text
constexpr int kInputWidth96 = 260;  // at least, and more for a list's longest item
constexpr int kMaxInputWidth96 = 520;
constexpr int kListDrop96 = 200;    // the height of a dropped-down list
constexpr int kRadioExtra96 = 24;   // the circle and the room beside it
constexpr int kButtonWidth96 = 90;
constexpr int kButtonPadding96 = 24;
constexpr int kButtonHeight96 = 26;
constexpr int kMaxTitleWidth96 = 560;  // the window widens for its title up to this

[[noreturn]] void CannotCreate() {
  throw std::runtime_error(std::string("Не удалось создать окно полей: "_cp1251) + LastErrorText());
}

HWND MakeControl(HWND parent, HINSTANCE instance, int id, const wchar_t* cls, const std::wstring& text,
                 DWORD style, DWORD exStyle = 0) {
  HWND control = ::CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                   nullptr);
  if (!control) CannotCreate();
  return control;
}

int TextHeight(HWND window, HFONT font) {
  const unique_window_dc dc(window);
  if (!dc) return 0;
  HGDIOBJ old = ::SelectObject(dc.get(), font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc.get(), &metrics);
  ::SelectObject(dc.get(), old);
  return metrics.tmHeight;
}

int WidthOf(HWND control, HFONT font) {
  const std::wstring text = WindowText(control);
  return TextWidth(control, font, text.c_str());
}

void Place(HWND control, int x, int y, int width, int height) {
  ::SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int Height(HWND control) {
  RECT r{};
  ::GetWindowRect(control, &r);
  return r.bottom - r.top;
}

}  // namespace

FillFormWindow::FillFormWindow(HINSTANCE instance, HWND owner) : instance_(instance) {
  RegisterWindowClass(instance, &ObjectWindowProc<FillFormWindow>, kClassName, COLOR_BTNFACE);
  // WM_NCCREATE takes ownership of the handle.
  if (!::CreateWindowExW(kExStyle, kClassName, L"", kStyle, 0, 0, 0, 0, owner, nullptr, instance,
                         this)) {
    CannotCreate();
  }
}

// The logic may be gone already: the window's last messages must not reach it.
FillFormWindow::~FillFormWindow() { logic_ = nullptr; }

template <typename F>
void FillFormWindow::ToLogic(F&& handler) {
  if (logic_) RunGuarded(hwnd(), [&] { handler(*logic_); });
}

// Created in tab order: each field's input with its gender choice, then the
// buttons. Every control is a group of its own but the «м» and «ж» pair,
// which the arrow keys move between.
void FillFormWindow::Build(std::string_view title, const std::vector<FormInput>& inputs) {
  DestroyControls();
  ::SetWindowTextW(hwnd(), Utf8ToWide(title).c_str());
  const DWORD visibleGroup = WS_VISIBLE | WS_GROUP;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const FormInput& input = inputs[i];
    const int id = kFirstRow + static_cast<int>(i) * kPartCount;
    Row row;
    row.list = !input.choices.empty();
    row.label = MakeControl(hwnd(), instance_, id + kLabel, L"STATIC", Utf8ToWide(input.label),
                            visibleGroup | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX | SS_ENDELLIPSIS);
    if (row.list) {
      row.input = MakeControl(hwnd(), instance_, id + kInput, WC_COMBOBOXW, L"",
                              visibleGroup | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
      for (const std::string& choice : input.choices) {
        const std::wstring item = Utf8ToWide(choice);
        ::SendMessageW(row.input, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      }
    } else {
      row.input = MakeControl(hwnd(), instance_, id + kInput, L"EDIT", L"",
                              visibleGroup | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    }
    if (input.asksGender) {
      row.male = MakeControl(hwnd(), instance_, id + kMale, L"BUTTON", L"м",
                             WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON);
      row.female = MakeControl(hwnd(), instance_, id + kFemale, L"BUTTON", L"ж", BS_AUTORADIOBUTTON);
    }
    rows_.push_back(row);
  }
  MakeControl(hwnd(), instance_, kInsert, L"BUTTON", L"Вставить",
              visibleGroup | WS_TABSTOP | BS_DEFPUSHBUTTON);
  MakeControl(hwnd(), instance_, kCancel, L"BUTTON", L"Отмена",
              visibleGroup | WS_TABSTOP | BS_PUSHBUTTON);
  ApplyDpi(WindowDpi(hwnd()));
}

// The labels in a column as wide as the widest of them, the inputs beside
// them, as wide as the longest item of a list needs; the gender choice on
// a line of its own under its input; the buttons at the bottom right.
void FillFormWindow::ApplyDpi(UINT dpi) {
  ViewFonts fonts(kFonts, dpi);
  HFONT font = fonts[0];
  for (HWND child = ::GetWindow(hwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  fonts_ = std::move(fonts);

  const int margin = Scale(kMargin96, dpi);
  const int gap = Scale(kGap96, dpi);
  const int textHeight = TextHeight(hwnd(), font);
  int rowHeight = textHeight + Scale(kFieldPadding96, dpi);
  int labelWidth = 0;
  int inputWidth = Scale(kInputWidth96, dpi);
  const int listExtra = ::GetSystemMetrics(SM_CXVSCROLL) + Scale(kFieldPadding96, dpi);
  for (const Row& row : rows_) {
    labelWidth = std::max(labelWidth, WidthOf(row.label, font));
    if (!row.list) continue;
    // A drop-down list's height is its own, from its font.
    rowHeight = std::max(rowHeight, Height(row.input));
    const auto count = ::SendMessageW(row.input, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item) {
      const auto length = ::SendMessageW(row.input, CB_GETLBTEXTLEN, item, 0);
      if (length <= 0) continue;
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      ::SendMessageW(row.input, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
      inputWidth = std::max(inputWidth, TextWidth(row.input, font, text.c_str()) + listExtra);
    }
  }
  inputWidth = std::min(inputWidth, Scale(kMaxInputWidth96, dpi));
  const int radioHeight = textHeight + Scale(4, dpi);

  HWND insert = ::GetDlgItem(hwnd(), kInsert);
  HWND cancel = ::GetDlgItem(hwnd(), kCancel);
  int buttonWidth = Scale(kButtonWidth96, dpi);
  for (HWND button : {insert, cancel}) {
    buttonWidth = std::max(buttonWidth, WidthOf(button, font) + Scale(kButtonPadding96, dpi));
  }
  const int buttonHeight = std::max(Scale(kButtonHeight96, dpi), textHeight + Scale(10, dpi));

  const int titleWidth = std::min(WidthOf(hwnd(), font) + 3 * ::GetSystemMetrics(SM_CXSIZE),
                                  Scale(kMaxTitleWidth96, dpi));
  const int inputX = margin + labelWidth + (labelWidth > 0 ? gap : 0);
  const int clientWidth = std::max({inputX + inputWidth + margin, 2 * margin + 2 * buttonWidth + gap,
                                    titleWidth});
  inputWidth = clientWidth - margin - inputX;

  int y = margin;
  for (const Row& row : rows_) {
    Place(row.label, margin, y, labelWidth, rowHeight);
    // A drop-down list's height includes its dropped-down part.
    Place(row.input, inputX, y, inputWidth, row.list ? Scale(kListDrop96, dpi) : rowHeight);
    y += rowHeight + gap;
    if (!row.male) continue;
    int x = inputX;
    for (HWND radio : {row.male, row.female}) {
      const int width = WidthOf(radio, font) + Scale(kRadioExtra96, dpi);
      Place(radio, x, y - gap / 2, width, radioHeight);
      x += width + gap;
    }
    y += radioHeight;
  }
  y += gap;
  Place(cancel, clientWidth - margin - buttonWidth, y, buttonWidth, buttonHeight);
  Place(insert, clientWidth - margin - 2 * buttonWidth - gap, y, buttonWidth, buttonHeight);
  const SIZE size =
      WindowSizeForClient({clientWidth, y + buttonHeight + margin}, kStyle, kExStyle, dpi);
  ::SetWindowPos(hwnd(), nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(hwnd(), nullptr, TRUE);
}

// The next form has other fields: its controls are made anew.
void FillFormWindow::DestroyControls() {
  rows_.clear();
  focus_.Remember(nullptr);
  while (HWND child = ::GetWindow(hwnd(), GW_CHILD)) ::DestroyWindow(child);
}

std::string FillFormWindow::Text(std::size_t input) const {
  const Row& row = RowAt(input);
  if (!row.list) return WideToUtf8(WindowText(row.input));
  const auto item = ::SendMessageW(row.input, CB_GETCURSEL, 0, 0);
  if (item < 0) return {};
  const auto length = ::SendMessageW(row.input, CB_GETLBTEXTLEN, item, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto copied =
      ::SendMessageW(row.input, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return WideToUtf8(text);
}

void FillFormWindow::SetText(std::size_t input, std::string_view utf8) {
  ::SetWindowTextW(RowAt(input).input, Utf8ToWide(utf8).c_str());
}

void FillFormWindow::SelectChoice(std::size_t input, std::size_t choice) {
  ::SendMessageW(RowAt(input).input, CB_SETCURSEL, choice, 0);
}

std::optional<std::size_t> FillFormWindow::SelectedChoice(std::size_t input) const {
  const auto item = ::SendMessageW(RowAt(input).input, CB_GETCURSEL, 0, 0);
  if (item < 0) return std::nullopt;
  return static_cast<std::size_t>(item);
}

void FillFormWindow::ShowGenderChoice(std::size_t input, bool shown) {
  const Row& row = RowAt(input);
  for (HWND radio : {row.male, row.female}) {
    if (radio) ::ShowWindow(radio, shown ? SW_SHOWNA : SW_HIDE);
  }
}

std::optional<Gender> FillFormWindow::ChosenGender(std::size_t input) const {
  const Row& row = RowAt(input);
  if (row.male && ::SendMessageW(row.male, BM_GETCHECK, 0, 0) == BST_CHECKED) return Gender::Male;
  if (row.female && ::SendMessageW(row.female, BM_GETCHECK, 0, 0) == BST_CHECKED) {
    return Gender::Female;
  }
  return std::nullopt;
}

void FillFormWindow::ChooseGender(std::size_t input, std::optional<Gender> gender) {
  const Row& row = RowAt(input);
  if (!row.male) return;
  ::SendMessageW(row.male, BM_SETCHECK, gender == Gender::Male ? BST_CHECKED : BST_UNCHECKED, 0);
  ::SendMessageW(row.female, BM_SETCHECK, gender == Gender::Female ? BST_CHECKED : BST_UNCHECKED, 0);
}

void FillFormWindow::FocusInput(std::size_t input) { Focus(RowAt(input).input); }

void FillFormWindow::FocusGenderChoice(std::size_t input) {
  const Row& row = RowAt(input);
  if (row.male) Focus(row.male);
}

// Before the window shows, the control takes the focus when it does.
void FillFormWindow::Focus(HWND control) {
  focus_.Remember(control);
  if (!::IsWindowVisible(hwnd())) return;
  ::SetFocus(control);
  if (control == ::GetFocus() && (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
    ::SendMessageW(control, EM_SETSEL, 0, -1);
  }
}

// Its own loop, as the program's other modal windows have: the keyboard
// interface (Tab, Enter, Esc) comes from the dialog manager.
void FillFormWindow::ShowModal(ScreenPoint at) {
  if (running_) return;
  running_ = true;
  closed_ = false;
  ShowAtPointer(hwnd(), at);
  ::SetForegroundWindow(hwnd());
  focus_.Activated(hwnd());
  if (HWND focus = ::GetFocus(); focus && ::IsChild(hwnd(), focus)) Focus(focus);

  MSG msg;
  while (!closed_ && ::IsWindow(hwnd())) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // For the outer loop, which is the program's.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1) break;
    if (TranslateWindowKeys(hwnd(), msg, [](const MSG&) { return false; })) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (::IsWindow(hwnd())) {
    ::ShowWindow(hwnd(), SW_HIDE);
    DestroyControls();
  }
  running_ = false;
}

LRESULT FillFormWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == kInsert && code == BN_CLICKED) {
        ToLogic([](FillForm& logic) { logic.Confirm(); });
      } else if (id == kCancel && code == BN_CLICKED) {
        ToLogic([](FillForm& logic) { logic.Cancel(); });
      } else if (id >= kFirstRow && (id - kFirstRow) % kPartCount == kInput &&
                 (code == EN_CHANGE || code == CBN_SELCHANGE)) {
        const auto input = static_cast<std::size_t>((id - kFirstRow) / kPartCount);
        ToLogic([&](FillForm& logic) { logic.InputChanged(input); });
      }
      return 0;
    }
    case DM_GETDEFID: return DefaultButtonId(hwnd());
    // The close button cancels, as Esc does.
    case WM_CLOSE: ToLogic([](FillForm& logic) { logic.Cancel(); }); return 0;
    case WM_ACTIVATE: focus_.OnActivate(hwnd(), wParam); return 0;
    default: break;
  }
  return ::DefWindowProcW(hwnd(), message, wParam, lParam);
}

FillFormWindows::~FillFormWindows() = default;

void FillFormWindows::Prepare() {
  if (!window_) {
    window_ = std::make_unique<FillFormWindow>(instance_, reinterpret_cast<HWND>(owner_ ? owner_() : 0));
  }
}

std::optional<FieldValues> FillFormWindows::Ask(std::string_view menuText,
                                                const std::vector<FormField>& fields,
                                                ScreenPoint at, FieldMemory& memory) {
  if (fields.empty()) return FieldValues{};
  Prepare();
  FillForm form(*window_, memory);
  window_->Attach(form);
  auto values = form.Run(menuText, fields, at);
  window_->Detach();
  return values;
}

}  // namespace qs::win32
