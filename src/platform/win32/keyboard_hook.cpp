#include "platform/win32/keyboard_hook.h"

#include <objbase.h>
#include <oleauto.h>
#include <wtsapi32.h>

#include <future>
#include <stdexcept>
#include <string>

#include "model/cp1251.h"
#include "platform/win32/own_input.h"
#include "platform/win32/text_convert.h"

namespace qs::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QuipstreamKeyboardHook";
constexpr wchar_t kHookClassName[] = L"QuipstreamKeyboardHookThread";
constexpr UINT kPostedMessage = WM_APP + 1;
constexpr UINT kReinstallMessage = WM_APP + 2;
// After a failed install, the hook thread tries again this often.
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMs = 5000;
// ToUnicodeEx's flag that leaves the keyboard state alone (Windows 10
// 1607 on): a dead key the user pressed is still there for the program
// that gets it.
constexpr UINT kKeepKeyboardState = 0x4;

// The two UI Automation interfaces asked here, up to the methods used, in
// the system's order: MinGW-w64's headers do not declare them.
struct IUiaElement : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(void**) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirst(int, void*, void**) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAll(int, void*, void**) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache(int, void*, void*, void**) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache(int, void*, void*, void**) = 0;
  virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache(void*, void**) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int property, VARIANT* value) = 0;
};
struct IUiaAutomation : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CompareElements(void*, void*, BOOL*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds(void*, void*, BOOL*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElement(void**) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND, void**) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPoint(POINT, void**) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(IUiaElement** element) = 0;
};
constexpr CLSID kClsidCuiAutomation = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr IID kIidIuiAutomation = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr int kUiaIsPasswordPropertyId = 30019;

// What the hook's thread keeps. The system hands a low-level hook procedure
// nothing of ours; it calls it on the thread that installed the hook, so
// that thread's slot holds it.
struct HookThreadState {
  KeyboardHookSink* sink = nullptr;
  unique_hhook keyboard;
  unique_hhook mouse;
  // A character beyond U+FFFF injected as two VK_PACKET keys: its first half.
  wchar_t pendingHigh = 0;
};
thread_local HookThreadState* t_hook = nullptr;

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

// A key injected with a UTF-16 unit (the on-screen keyboard, the emoji
// panel, another expander): the unit is its text, and a surrogate pair,
// sent as two keys, types its character with the second.
KeyText PacketText(const KBDLLHOOKSTRUCT& info, wchar_t& pendingHigh) {
  const auto unit = static_cast<wchar_t>(info.scanCode);
  KeyText text;
  if (IsHighSurrogate(unit)) {
    pendingHigh = unit;
    return text;
  }
  char32_t c = unit;
  if (IsLowSurrogate(unit)) {
    if (pendingHigh == 0) return text;
    c = 0x10000 + ((static_cast<char32_t>(pendingHigh) - 0xD800) << 10) + (unit - 0xDC00);
  }
  pendingHigh = 0;
  text.kind = KeyText::Kind::Characters;
  text.characters[0] = c;
  text.count = 1;
  return text;
}

// Our own keys and releases need nothing but their key; a typed press is
// described in the window it goes to: the foreground window's thread, its
// focus and its keyboard layout.
HookedKey Describe(const KBDLLHOOKSTRUCT& info, WPARAM message, wchar_t& pendingHigh) {
  HookedKey key;
  key.vk = static_cast<std::uint8_t>(info.vkCode);
  key.scan = static_cast<std::uint8_t>(info.scanCode);
  key.extended = (info.flags & LLKHF_EXTENDED) != 0;
  key.down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  key.timeMs = info.time;
  key.injected = (info.flags & LLKHF_INJECTED) != 0;
  key.ours = key.injected && info.dwExtraInfo == kOwnInputMark;
  if (key.ours || !key.down) return key;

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
  key.text = info.vkCode == VK_PACKET ? PacketText(info, pendingHigh)
                                      : TextOf(info, control, alt, ::GetKeyboardLayout(thread));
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


// Nothing may unwind through the system; a listener that failed lets the
// key through.
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
  HookThreadState* state = t_hook;
  if (code == HC_ACTION && state && state->sink) {
    const auto& info = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    bool keep = false;
    try {
      keep = state->sink->OnKey(Describe(info, wParam, state->pendingHigh));
    } catch (...) {
      keep = false;
    }
    if (keep) return 1;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
  HookThreadState* state = t_hook;
  if (code == HC_ACTION && state && state->sink && IsMouseButtonDown(wParam)) {
    try {
      state->sink->OnMouseButton();
    } catch (...) {
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The keyboard's hook is what matters: without the mouse's a click
// elsewhere in the text goes unseen, and the abbreviations still work, only
// the word may run on across it. On the hook's thread; a hook already there
// goes first.
bool HookNow(HookThreadState& state) {
  state.keyboard.reset();
  state.mouse.reset();
  state.keyboard.reset(::SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc,
                                           ::GetModuleHandleW(nullptr), 0));
  if (!state.keyboard) return false;
  state.mouse.reset(::SetWindowsHookExW(WH_MOUSE_LL, MouseHookProc,
                                        ::GetModuleHandleW(nullptr), 0));
  return true;
}

void RegisterClassOnce(HINSTANCE instance, const wchar_t* name, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.lpszClassName = name;
  ::RegisterClassExW(&wc);  // fails harmlessly when already registered
}

}  // namespace

Win32KeyboardHook::Win32KeyboardHook(HINSTANCE instance) : instance_(instance) {
  RegisterClassOnce(instance, kClassName, &Win32KeyboardHook::MessageWindowProc);
  RegisterClassOnce(instance, kHookClassName, &Win32KeyboardHook::HookWindowProc);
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
  if (automation_) static_cast<IUiaAutomation*>(automation_)->Release();
  if (comInitialized_) ::CoUninitialize();
}

// The hook thread answers before Install returns: installed, or ended.
bool Win32KeyboardHook::Install(KeyboardHookSink& sink) {
  sink_ = &sink;
  if (thread_.joinable()) {
    if (installed_.load()) return true;
    Remove();  // dropped by the system, and not put back: a fresh thread
  }
  std::promise<bool> started;
  std::future<bool> hooked = started.get_future();
  thread_ = std::thread(&Win32KeyboardHook::HookThread, this, &sink, &started);
  if (!hooked.get()) {
    thread_.join();
    return false;
  }
  return true;
}

void Win32KeyboardHook::Remove() {
  if (thread_.joinable()) {
    ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  threadId_ = 0;
  hookWindow_ = nullptr;
  installed_ = false;
}

bool Win32KeyboardHook::Reinstall() {
  if (!thread_.joinable() || hookWindow_ == nullptr) return false;
  return ::SendMessageW(hookWindow_, kReinstallMessage, 0, 0) != 0;
}

// The hook's thread does nothing but answer the system: the hook procedures,
// the notices of a resume and an unlock, and a retry after a failed install.
void Win32KeyboardHook::HookThread(KeyboardHookSink* sink, std::promise<bool>* started) {
  HookThreadState state;
  state.sink = sink;
  t_hook = &state;
  // A top-level window: a message-only one hears no broadcast of the power
  // state. It is never shown.
  unique_hwnd window(::CreateWindowExW(0, kHookClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                       nullptr, instance_, nullptr));
  bool hooked = false;
  if (window) {
    ::SetWindowLongPtrW(window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::WTSRegisterSessionNotification(window.get(), NOTIFY_FOR_THIS_SESSION);
    hooked = HookNow(state);
  }
  threadId_ = ::GetCurrentThreadId();
  hookWindow_ = window.get();
  installed_ = hooked;
  started->set_value(hooked);
  if (hooked) {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  installed_ = false;
  if (window) {
    ::WTSUnRegisterSessionNotification(window.get());
    ::SetWindowLongPtrW(window.get(), GWLP_USERDATA, 0);
  }
  window.reset();
  state.keyboard.reset();
  state.mouse.reset();
  t_hook = nullptr;
}

LRESULT CALLBACK Win32KeyboardHook::HookWindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
  auto* self = reinterpret_cast<Win32KeyboardHook*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  const bool again =
      message == kReinstallMessage || (message == WM_TIMER && wParam == kRetryTimer) ||
      (message == WM_POWERBROADCAST &&
       (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)) ||
      (message == WM_WTSSESSION_CHANGE && wParam == WTS_SESSION_UNLOCK);
  if (again && self && t_hook) {
    const bool hooked = HookNow(*t_hook);
    self->installed_ = hooked;
    if (hooked) {
      ::KillTimer(hwnd, kRetryTimer);
    } else {
      ::SetTimer(hwnd, kRetryTimer, kRetryMs, nullptr);
    }
    if (message == kReinstallMessage) return hooked ? 1 : 0;
    if (message == WM_POWERBROADCAST) return TRUE;
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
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

// A browser's, WPF's or Qt's password field is no edit control: UI
// Automation tells. Where it cannot (not there, or the element does not
// answer), the field is taken as an ordinary one, and only the classic
// check has been made.
bool Win32KeyboardHook::FocusedElementIsPassword() {
  if (!automationTried_) {
    automationTried_ = true;
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comInitialized_ = SUCCEEDED(com);
    void* automation = nullptr;
    if (SUCCEEDED(::CoCreateInstance(kClsidCuiAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                     kIidIuiAutomation, &automation))) {
      automation_ = automation;
    }
  }
  if (!automation_) return false;
  IUiaElement* element = nullptr;
  if (FAILED(static_cast<IUiaAutomation*>(automation_)->GetFocusedElement(&element)) || !element) {
    return false;
  }
  VARIANT value;
  ::VariantInit(&value);
  const HRESULT asked = element->GetCurrentPropertyValue(kUiaIsPasswordPropertyId, &value);
  element->Release();
  const bool password = SUCCEEDED(asked) && value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
  ::VariantClear(&value);
  return password;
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
