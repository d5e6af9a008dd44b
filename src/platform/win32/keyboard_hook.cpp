#include "platform/win32/keyboard_hook.h"

#include <stdexcept>
#include <string>

#include "model/cp1251.h"
#include "platform/win32/text_convert.h"

namespace qs::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QuipstreamKeyboardHook";
constexpr UINT kPostedMessage = WM_APP + 1;
// ToUnicodeEx's flag that leaves the keyboard state alone (Windows 10
// 1607 on): a dead key the user pressed is still there for the program
// that gets it.
constexpr UINT kKeepKeyboardState = 0x4;

// The system hands a low-level hook procedure nothing of ours. It calls it
// on the thread that installed the hook, so that thread's slot names the
// hook's owner.
thread_local Win32KeyboardHook* t_owner = nullptr;

bool Held(int vk) { return (::GetAsyncKeyState(vk) & 0x8000) != 0; }

bool IsHighSurrogate(wchar_t u) { return u >= 0xD800 && u < 0xDC00; }
bool IsLowSurrogate(wchar_t u) { return u >= 0xDC00 && u < 0xE000; }

// What the key types in the layout, with Shift, Caps Lock and AltGr as they
// stand; the layout's dead-key state is neither used nor changed.
KeyText TextOf(const KBDLLHOOKSTRUCT& info, bool control, bool alt, HKL layout) {
  BYTE state[256] = {};
  if (Held(VK_SHIFT)) state[VK_SHIFT] = 0x80;
  if (control) state[VK_CONTROL] = 0x80;
  if (alt) state[VK_MENU] = 0x80;
  if (::GetKeyState(VK_CAPITAL) & 1) state[VK_CAPITAL] = 0x01;
  wchar_t units[8] = {};
  const int count = ::ToUnicodeEx(info.vkCode, info.scanCode, state, units, 8,
                                  kKeepKeyboardState, layout);
  KeyText text;
  if (count < 0) {
    text.kind = KeyText::Kind::DeadKey;
    return text;
  }
  if (count == 0) return text;
  text.kind = KeyText::Kind::Characters;
  for (int i = 0; i < count && text.count < text.characters.size(); ++i) {
    char32_t c = units[i];
    if (IsHighSurrogate(units[i]) && i + 1 < count && IsLowSurrogate(units[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    text.characters[text.count++] = c;
  }
  return text;
}

// Injected keys and releases need nothing but their key; a typed press is
// described in the window it goes to: the foreground window's thread, its
// focus and its keyboard layout.
HookedKey Describe(const KBDLLHOOKSTRUCT& info, WPARAM message) {
  HookedKey key;
  key.vk = static_cast<std::uint8_t>(info.vkCode);
  key.down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  key.injected = (info.flags & LLKHF_INJECTED) != 0;
  if (key.injected || !key.down) return key;

  HWND foreground = ::GetForegroundWindow();
  DWORD process = 0;
  const DWORD thread = ::GetWindowThreadProcessId(foreground, &process);
  key.ownProgram = process == ::GetCurrentProcessId();
  key.shift = Held(VK_SHIFT);
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  key.window = reinterpret_cast<WindowHandle>(foreground);
  key.thread = thread;
  key.focus = ::GetGUIThreadInfo(thread, &gui) ? reinterpret_cast<WindowHandle>(gui.hwndFocus) : 0;

  const bool control = Held(VK_CONTROL);
  const bool alt = Held(VK_MENU);
  const bool windows = Held(VK_LWIN) || Held(VK_RWIN);
  key.text = TextOf(info, control, alt, ::GetKeyboardLayout(thread));
  const bool altGrCharacter = control && alt && !windows &&
                              key.text.kind == KeyText::Kind::Characters &&
                              key.text.characters[0] >= 0x20;
  key.shortcut = (control || alt || windows) && !altGrCharacter;
  return key;
}

bool IsMouseButtonDown(WPARAM message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_XBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

Win32KeyboardHook::Win32KeyboardHook(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &Win32KeyboardHook::MessageWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClassName;
  ::RegisterClassExW(&wc);  // fails harmlessly when already registered
  window_.reset(::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  instance, nullptr));
  if (!window_) {
    throw std::runtime_error(std::string("Не удалось создать окно перехвата клавиатуры: "_cp1251) +
                             LastErrorText());
  }
  ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32KeyboardHook::~Win32KeyboardHook() {
  Remove();
  if (window_) ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

bool Win32KeyboardHook::Install(KeyboardHookSink& sink) {
  sink_ = &sink;
  if (keyboard_) return true;
  if (t_owner && t_owner != this) return false;  // one hook per thread
  keyboard_.reset(::SetWindowsHookExW(WH_KEYBOARD_LL, &Win32KeyboardHook::KeyboardProc,
                                      ::GetModuleHandleW(nullptr), 0));
  if (!keyboard_) return false;
  // Without the mouse a click elsewhere in the text goes unseen; the
  // abbreviations still work, only the word may run on across it.
  mouse_.reset(::SetWindowsHookExW(WH_MOUSE_LL, &Win32KeyboardHook::MouseProc,
                                   ::GetModuleHandleW(nullptr), 0));
  t_owner = this;
  return true;
}

void Win32KeyboardHook::Remove() {
  keyboard_.reset();
  mouse_.reset();
  if (t_owner == this) t_owner = nullptr;
}

void Win32KeyboardHook::PostToSelf() { ::PostMessageW(window_.get(), kPostedMessage, 0, 0); }

// Asked on a match only, and without a message to the other program: its
// class and style are the system's to tell. Superclassed edits (a Delphi
// TEdit, say) are edits to RealGetWindowClass.
bool Win32KeyboardHook::IsPasswordField(WindowHandle window) {
  HWND hwnd = reinterpret_cast<HWND>(window);
  wchar_t name[16] = {};
  if (!::RealGetWindowClassW(hwnd, name, 16) && !::GetClassNameW(hwnd, name, 16)) return false;
  if (::lstrcmpiW(name, L"Edit") != 0) return false;
  return (::GetWindowLongPtrW(hwnd, GWL_STYLE) & ES_PASSWORD) != 0;
}

// Nothing may unwind through the system; a listener that failed lets the
// key through.
LRESULT CALLBACK Win32KeyboardHook::KeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  Win32KeyboardHook* self = t_owner;
  if (code == HC_ACTION && self && self->sink_ && self->keyboard_) {
    const auto& info = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    bool keep = false;
    try {
      keep = self->sink_->OnKey(Describe(info, wParam));
    } catch (...) {
      keep = false;
    }
    if (keep) return 1;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK Win32KeyboardHook::MouseProc(int code, WPARAM wParam, LPARAM lParam) {
  Win32KeyboardHook* self = t_owner;
  if (code == HC_ACTION && self && self->sink_ && IsMouseButtonDown(wParam)) {
    try {
      self->sink_->OnMouseButton();
    } catch (...) {
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK Win32KeyboardHook::MessageWindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                      LPARAM lParam) {
  auto* self = reinterpret_cast<Win32KeyboardHook*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == kPostedMessage) {
    if (self && self->sink_) {
      try {
        self->sink_->OnPosted();
      } catch (...) {
      }
    }
    return 0;
  }
  if (message == WM_NCDESTROY && self) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->window_.release();
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace qs::win32
