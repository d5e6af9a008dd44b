// bare_menu: the menu benchmark's bare program. It registers a hotkey and
// shows a popup menu of the items of a file at the cursor, the way
// quipstream.exe shows its snippet menu, with nothing else around it.
//
//   bare_menu.exe ITEMSFILE [KEY] [--rebuild]
//
// ITEMSFILE is UTF-8, one item a line. KEY is the letter of the hotkey
// Ctrl+Alt+KEY (K, the program's default, when not given). The menu is
// built at the first hotkey and reused by the later ones, as the program
// does while its entries do not change; --rebuild builds it afresh at every
// hotkey. On WM_HOTKEY it calls SetForegroundWindow on its own (hidden)
// window and TrackPopupMenu at the cursor with the program's flags. It ends
// on WM_CLOSE, or with 2 when the file cannot be read or 3 when the hotkey
// cannot be registered.

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "utf8_file.h"

namespace {

constexpr int kHotkeyId = 1;

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

struct State {
  std::vector<std::wstring> items;
  bool rebuild = false;
  HMENU menu = nullptr;
};

State* g_state = nullptr;

HMENU BuildMenu(const std::vector<std::wstring>& items) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  UINT_PTR id = 0;
  for (const std::wstring& item : items) AppendMenuW(menu, MF_STRING, ++id, item.c_str());
  return menu;
}

void ShowMenu(HWND window) {
  State& state = *g_state;
  if (state.rebuild && state.menu) {
    DestroyMenu(state.menu);
    state.menu = nullptr;
  }
  if (!state.menu) state.menu = BuildMenu(state.items);
  if (!state.menu) return;
  POINT at{};
  GetCursorPos(&at);
  SetForegroundWindow(window);
  TrackPopupMenu(state.menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON,
                 at.x, at.y, 0, window, nullptr);
  PostMessageW(window, WM_NULL, 0, 0);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_HOTKEY:
      if (wparam == kHotkeyId) ShowMenu(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) return 1;
  State state;
  state.items = Lines(ReadUtf8File(argv[1]));
  if (state.items.empty()) return 2;
  UINT key = 'K';
  for (int i = 2; i < argc; ++i) {
    if (std::wcscmp(argv[i], L"--rebuild") == 0) {
      state.rebuild = true;
    } else if (std::wcslen(argv[i]) == 1 && std::iswalpha(argv[i][0])) {
      key = static_cast<UINT>(std::towupper(argv[i][0]));
    } else {
      return 1;
    }
  }
  LocalFree(argv);
  g_state = &state;

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"QsBareMenu";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"bare_menu", WS_OVERLAPPEDWINDOW,
                                0, 0, 100, 100, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (!RegisterHotKey(window, kHotkeyId, MOD_CONTROL | MOD_ALT, key)) return 3;

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  UnregisterHotKey(window, kHotkeyId);
  if (state.menu) DestroyMenu(state.menu);
  return 0;
}
