// The character a line break is posted as, tried in the standard controls:
// text with one line break typed as the typing run types it must hold
// exactly one line break, in a plain window, in a window whose message loop
// runs IsDialogMessage (as any window that moves the focus by Tab does),
// and in a dialog.
//
// What the controls do with each posted character, measured under Wine 8
// (a, the character or characters, b):
//   multi-line edit, no ES_WANTRETURN:  CR one break, or none once the loop
//                                       runs IsDialogMessage; LF one break;
//                                       CR LF two, or one
//   multi-line edit, ES_WANTRETURN:     CR one, LF one, CR LF two
//   single-line edit:                   no break from any of them
//   rich edit (RICHEDIT50W, RichEdit20W): no break from any posted
//                                       character; it breaks at the Enter
//                                       key's WM_KEYDOWN itself
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/handle_types.h"
#include "platform/win32/input.h"

namespace qs::win32 {
namespace {

WindowHandle Handle(HWND hwnd) { return reinterpret_cast<WindowHandle>(hwnd); }

enum class Host { PlainWindow, TabbingWindow, Dialog };

const char* HostName(Host host) {
  switch (host) {
    case Host::PlainWindow: return "a plain window";
    case Host::TabbingWindow: return "a window running IsDialogMessage";
    case Host::Dialog: return "a dialog";
  }
  return "";
}

INT_PTR CALLBACK EmptyDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

unique_hwnd MakeHost(Host host) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (host == Host::Dialog) {
    // A template with no controls, no menu, the default class and no title.
    alignas(4) static WORD dialogTemplate[16] = {};
    auto* header = reinterpret_cast<DLGTEMPLATE*>(dialogTemplate);
    header->style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    header->cx = 200;
    header->cy = 100;
    return unique_hwnd(::CreateDialogIndirectParamW(instance, header, nullptr, EmptyDialogProc, 0));
  }
  static const ATOM cls = [instance] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"QuipstreamTestLineBreakHost";
    return ::RegisterClassW(&wc);
  }();
  return unique_hwnd(::CreateWindowExW(0, MAKEINTATOM(cls), L"host", WS_OVERLAPPEDWINDOW, 0, 0,
                                       300, 200, nullptr, nullptr, instance, nullptr));
}

// The controls' text as their program's message loop leaves it, with
// IsDialogMessage in the loop where the host runs one.
void Pump(HWND host, bool dialogLoop) {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (dialogLoop && ::IsDialogMessageW(host, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

std::wstring TextOf(HWND control) {
  wchar_t text[64] = {};
  const int length = ::GetWindowTextW(control, text, 64);
  return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::string Visible(const std::wstring& text) {
  std::string out;
  for (const wchar_t c : text) {
    if (c == L'\r') {
      out += "\\r";
    } else if (c == L'\n') {
      out += "\\n";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

TEST(LineBreakUnit, GivesOneLineBreakInEveryEditControl) {
  struct Control {
    const char* name;
    const wchar_t* cls;
    DWORD style;
    const wchar_t* expected;  // after "a", the line break, "b"
  };
  const Control controls[] = {
      {"multi-line edit", L"EDIT", ES_MULTILINE, L"a\r\nb"},
      {"multi-line edit with ES_WANTRETURN", L"EDIT", ES_MULTILINE | ES_WANTRETURN, L"a\r\nb"},
      {"single-line edit", L"EDIT", ES_AUTOHSCROLL, L"ab"},
  };
  Win32Input input;
  for (const Host host : {Host::PlainWindow, Host::TabbingWindow, Host::Dialog}) {
    for (const Control& c : controls) {
      const unique_hwnd window = MakeHost(host);
      ASSERT_TRUE(window) << HostName(host);
      const HWND control =
          ::CreateWindowExW(0, c.cls, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | c.style, 5, 5,
                            250, 150, window.get(), reinterpret_cast<HMENU>(100), nullptr, nullptr);
      ASSERT_NE(control, nullptr) << c.name;
      ::SetFocus(control);
      const char16_t unit = input.LineBreakUnitFor(Handle(control));
      for (const char16_t sent : {u'a', unit, u'b'}) {
        ASSERT_EQ(input.PostChar(Handle(control), sent), PostResult::Ok);
      }
      Pump(window.get(), host != Host::PlainWindow);
      EXPECT_EQ(Visible(TextOf(control)), Visible(c.expected))
          << c.name << " in " << HostName(host) << ", line break posted as "
          << static_cast<int>(unit);
    }
  }
}

// A rich edit takes no posted character as a line break under Wine; it is
// given CR, the character of the Enter key. A window that is gone is too.
TEST(LineBreakUnit, EverythingButAMultiLineEditWithoutWantReturnIsGivenCr) {
  ASSERT_NE(::LoadLibraryW(L"msftedit.dll"), nullptr);
  ASSERT_NE(::LoadLibraryW(L"riched20.dll"), nullptr);
  const unique_hwnd window = MakeHost(Host::PlainWindow);
  Win32Input input;
  for (const wchar_t* cls : {L"RICHEDIT50W", L"RichEdit20W"}) {
    const HWND control = ::CreateWindowExW(0, cls, L"", WS_CHILD | ES_MULTILINE, 0, 0, 100, 50,
                                           window.get(), nullptr, nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(input.LineBreakUnitFor(Handle(control)), u'\r');
  }
  HWND gone = nullptr;
  {
    const unique_hwnd edit(::CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_MULTILINE, 0, 0, 10,
                                             10, nullptr, nullptr, nullptr, nullptr));
    gone = edit.get();
  }
  EXPECT_EQ(input.LineBreakUnitFor(Handle(gone)), u'\r');
}

}  // namespace
}  // namespace qs::win32
