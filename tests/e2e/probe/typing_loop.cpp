// typing_loop: the benchmark's bare loop. It delivers a text to the focus
// window of the foreground window the way quipstream.exe does, with nothing
// else around it: no message handling, no stop checks, no tags.
//
//   typing_loop.exe post|input|paste TEXTFILE [TICKFILE]
//
// TEXTFILE is UTF-8. post: one PostMessageW(WM_CHAR) per UTF-16 unit, each
// line break (CR LF, CR, LF) one CR, as the program posts it to the probe's
// fields, each post repeated until the queue takes it. input:
// SendInput calls of at most 128 events ending between characters, each
// unit a Unicode key's press and release, each line break (CR LF, CR, LF)
// one press of Enter with its scan code. paste: the whole text put on the
// clipboard (line breaks CR LF) and Ctrl+V pressed once. Ends with 0 once
// all is sent. TICKFILE, when given, gets the tick count (GetTickCount)
// at which the loop began, after the second's wait.
// It waits a second before the loop, so that Wine's start of the process
// is over and does not compete with the loop for the processor.

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "utf8_file.h"

namespace {

constexpr std::size_t kBatchEvents = 128;

HWND FocusOfForeground() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

int Post(const std::wstring& text) {
  HWND focus = FocusOfForeground();
  if (!focus) return 3;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t unit = text[i] == L'\n' ? L'\r' : text[i];
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    while (!PostMessageW(focus, WM_CHAR, unit, 0)) {
      if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA) return 4;
    }
  }
  return 0;
}

INPUT Key(WORD vk, WORD scan, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = scan;
  input.ki.dwFlags = flags;
  return input;
}

int SendAsInput(const std::wstring& text) {
  const WORD enterScan = static_cast<WORD>(MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC));
  std::vector<INPUT> batch;
  const auto flush = [&batch] {
    std::size_t sent = 0;
    while (sent < batch.size()) {
      sent += SendInput(static_cast<UINT>(batch.size() - sent), batch.data() + sent, sizeof(INPUT));
    }
    batch.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    const wchar_t unit = text[i];
    if (unit == L'\r' || unit == L'\n') {
      i += unit == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n' ? 2 : 1;
      batch.push_back(Key(VK_RETURN, enterScan, 0));
      batch.push_back(Key(VK_RETURN, enterScan, KEYEVENTF_KEYUP));
    } else {
      batch.push_back(Key(0, unit, KEYEVENTF_UNICODE));
      batch.push_back(Key(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
      ++i;
    }
    if (batch.size() + 4 > kBatchEvents) flush();
  }
  flush();
  return 0;
}

int Paste(const std::wstring& text) {
  std::wstring crlf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' || text[i] == L'\n') {
      if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      crlf += L"\r\n";
    } else {
      crlf += text[i];
    }
  }
  const SIZE_T bytes = (crlf.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) return 4;
  std::memcpy(GlobalLock(block), crlf.c_str(), bytes);
  GlobalUnlock(block);
  if (!OpenClipboard(nullptr)) return 4;
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  INPUT keys[] = {Key(VK_CONTROL, 0, 0), Key('V', 0, 0), Key('V', 0, KEYEVENTF_KEYUP),
                  Key(VK_CONTROL, 0, KEYEVENTF_KEYUP)};
  SendInput(4, keys, sizeof(INPUT));
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 3 || argc > 4) return 2;
  const std::wstring mode = argv[1];
  const std::wstring text = ReadUtf8File(argv[2]);
  const std::wstring tickFile = argc == 4 ? argv[3] : L"";
  LocalFree(argv);
  if (text.empty()) return 2;
  Sleep(1000);
  if (!tickFile.empty()) {
    if (FILE* file = _wfopen(tickFile.c_str(), L"wb")) {
      std::fprintf(file, "%lu\n", GetTickCount());
      std::fclose(file);
    }
  }
  if (mode == L"post") return Post(text);
  if (mode == L"input") return SendAsInput(text);
  if (mode == L"paste") return Paste(text);
  return 2;
}
