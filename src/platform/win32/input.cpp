#include "platform/win32/input.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/handle_types.h"
#include "platform/win32/own_input.h"
#include "platform/win32/text_convert.h"

namespace qs::win32 {
namespace {

HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
WindowHandle FromHwnd(HWND window) { return reinterpret_cast<WindowHandle>(window); }

}  // namespace

WindowHandle Win32Input::ForegroundWindow() { return FromHwnd(::GetForegroundWindow()); }

ThreadId Win32Input::WindowThread(WindowHandle window) {
  return ::GetWindowThreadProcessId(ToHwnd(window), nullptr);
}

std::optional<WindowHandle> Win32Input::FocusWindowOf(ThreadId thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;  // the 64-bit size; a 32-bit one is refused
  if (!::GetGUIThreadInfo(thread, &info)) return std::nullopt;
  return FromHwnd(info.hwndFocus);
}

bool Win32Input::SetForegroundWindow(WindowHandle window) {
  return ::SetForegroundWindow(ToHwnd(window)) != FALSE;
}

ScreenPoint Win32Input::CursorPos() {
  POINT p{};
  if (!::GetCursorPos(&p)) return {};
  return {p.x, p.y};
}

namespace {

PostResult Post(WindowHandle window, UINT message, WPARAM wParam) {
  if (::PostMessageW(ToHwnd(window), message, wParam, 0)) return PostResult::Ok;
  switch (::GetLastError()) {
    case ERROR_ACCESS_DENIED:  // a window of a higher integrity level
      return PostResult::AccessDenied;
    case ERROR_NOT_ENOUGH_QUOTA:  // the target's queue holds 10000 messages
      return PostResult::QueueFull;
    default:
      return PostResult::Failed;
  }
}

}  // namespace

PostResult Win32Input::PostChar(WindowHandle window, char16_t unit) {
  return Post(window, WM_CHAR, unit);
}

PostResult Win32Input::ProbePost(WindowHandle window) { return Post(window, WM_NULL, 0); }

void Win32Input::KeyEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) {
  const KeyboardEvent event{vk, scan, flags};
  SendKeyboard({&event, 1});
}

std::size_t Win32Input::SendKeyboard(std::span<const KeyboardEvent> events) {
  std::vector<INPUT> inputs(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = events[i].vk;
    inputs[i].ki.wScan = events[i].scan;
    inputs[i].ki.dwFlags = events[i].flags;
    inputs[i].ki.dwExtraInfo = kOwnInputMark;  // the keyboard hook lets ours pass
  }
  return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::uint8_t Win32Input::ScanCodeOf(std::uint8_t vk) {
  return static_cast<std::uint8_t>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
}

// The keys' state as the keyboard has it now, not as this thread last read
// its messages.
bool Win32Input::ModifierKeyDown() {
  for (const int vk : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN, VK_RWIN}) {
    if ((::GetAsyncKeyState(vk) & 0x8000) != 0) return true;
  }
  return false;
}

// The wait ends at the deadline or at a WM_QUIT, whichever comes first:
// after a WM_QUIT the program is ending and nothing is left to wait for
// (the time asked for is still what it answers, so that a wait counted in
// pauses ends). The steady clock, unlike the tick count, keeps the pause
// from ending a timer tick early.
int Win32Input::Pause(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + std::chrono::milliseconds(milliseconds);
  while (HandleWaitingMessages()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left.count()), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
  const auto waited = std::chrono::ceil<std::chrono::milliseconds>(Clock::now() - start);
  return std::max(milliseconds, static_cast<int>(std::min<long long>(waited.count(), INT_MAX)));
}

// SMTO_NORMAL: messages other threads send to us are still handled while we
// wait; a hung window is given up at once.
bool Win32Input::RoundTrip(WindowHandle window, int timeoutMs) {
  DWORD_PTR answer = 0;
  return ::SendMessageTimeoutW(ToHwnd(window), WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                               timeoutMs > 0 ? static_cast<UINT>(timeoutMs) : 0, &answer) != 0;
}

void Win32Input::ProcessMessages() { HandleWaitingMessages(); }

void Win32Input::RequestRepaint(WindowHandle window) {
  const RECT corner{0, 0, 1, 1};
  ::InvalidateRect(ToHwnd(window), &corner, FALSE);
}

bool Win32Input::RepaintPending(WindowHandle window) {
  return ::GetUpdateRect(ToHwnd(window), nullptr, FALSE) != FALSE;
}

// A WM_QUIT met here belongs to the main loop: put it back so the program
// still ends once the typing run has returned. False when it was met.
bool Win32Input::HandleWaitingMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return true;
}

bool Win32Input::WindowExists(WindowHandle window) { return ::IsWindow(ToHwnd(window)) != FALSE; }

// A program's own popups and dialogs take the foreground from the window
// typed into and belong to it all the same; so do this program's menus,
// which a run waits behind as it always has.
bool Win32Input::OtherProgramInFront(WindowHandle window) {
  const HWND front = ::GetForegroundWindow();
  if (front == nullptr) return true;
  DWORD frontProcess = 0;
  DWORD windowProcess = 0;
  ::GetWindowThreadProcessId(front, &frontProcess);
  ::GetWindowThreadProcessId(ToHwnd(window), &windowProcess);
  return frontProcess == 0 ||
         (frontProcess != windowProcess && frontProcess != ::GetCurrentProcessId());
}

std::string Win32Input::WindowClassName(WindowHandle window) {
  wchar_t name[257];  // class names are at most 256 characters
  const int length = ::GetClassNameW(ToHwnd(window), name, static_cast<int>(std::size(name)));
  return length > 0 ? WideToUtf8({name, static_cast<std::size_t>(length)}) : std::string();
}

// The limited query right is enough for the image name, and is granted for
// programs of a higher integrity level too.
std::string Win32Input::ExecutableName(WindowHandle window) {
  DWORD processId = 0;
  if (!::GetWindowThreadProcessId(ToHwnd(window), &processId) || processId == 0) return {};
  const unique_kernel_handle process(
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return {};
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = static_cast<DWORD>(path.size());
    if (::QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) {
      path.resize(length);
      break;
    }
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  return WideToUtf8(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

// A multi-line edit control without ES_WANTRETURN ignores a posted CR once
// its program's message loop has passed it through IsDialogMessage (a
// dialog's loop, or that of any window that moves the focus by Tab), which
// cannot be seen from outside; an LF is one line break there either way.
// Every other control is given CR, the Enter key's character. Windows'
// real class sees through a superclass (a WinForms text box is an Edit);
// Wine's names the superclass, which is then given CR.
char16_t Win32Input::LineBreakUnitFor(WindowHandle focus) {
  const HWND control = ToHwnd(focus);
  wchar_t name[257];  // class names are at most 256 characters
  const UINT length = ::RealGetWindowClassW(control, name, static_cast<UINT>(std::size(name)));
  if (length == 0 || ::CompareStringOrdinal(name, static_cast<int>(length), L"Edit", -1, TRUE) !=
                         CSTR_EQUAL) {
    return u'\r';
  }
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(control, GWL_STYLE));
  return (style & ES_MULTILINE) != 0 && (style & ES_WANTRETURN) == 0 ? u'\n' : u'\r';
}

std::optional<SavedClipboard> Win32Input::SaveClipboard() { return paste_.Save(); }

bool Win32Input::OfferPaste(std::u16string_view text) { return paste_.Offer(text); }

bool Win32Input::PasteTaken() { return paste_.Taken(); }

bool Win32Input::RestoreClipboard(const SavedClipboard& saved) { return paste_.Restore(saved); }

void Win32Input::ActivateRussianLayout() { ::LoadKeyboardLayoutW(L"00000419", KLF_ACTIVATE); }

}  // namespace qs::win32
