#include "ui/win32/modal_window.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/win32/text_convert.h"
#include "platform/win32/ui_metrics.h"
#include "ui/win32/flat_button.h"
#include "ui/win32/window_proc.h"

namespace qs::win32 {
namespace {

// While it lives, `owner` takes no input; afterwards the owner is enabled
// again, `window` hidden and the owner active. The owner is enabled before
// the window hides, so that the system does not activate some other
// program's window in between.
class ModalScope {
 public:
  ModalScope(HWND window, HWND owner)
      : window_(window), owner_(owner), ownerWasEnabled_(owner && ::IsWindowEnabled(owner)) {
    if (ownerWasEnabled_) ::EnableWindow(owner_, FALSE);
  }
  ~ModalScope() {
    if (ownerWasEnabled_ && ::IsWindow(owner_)) ::EnableWindow(owner_, TRUE);
    const bool wasActive = ::IsWindow(window_) && ::GetActiveWindow() == window_;
    if (::IsWindow(window_)) ::ShowWindow(window_, SW_HIDE);
    if (wasActive && ::IsWindow(owner_) && ::IsWindowVisible(owner_)) ::SetActiveWindow(owner_);
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  HWND window_;
  HWND owner_;
  bool ownerWasEnabled_;
};

// Pumps the thread's messages until done() or until `window` is destroyed,
// offering each first to preTranslate (true: handled, not dispatched). A
// WM_QUIT met meanwhile is posted again for the outer loop.
void PumpUntil(HWND window, const std::function<bool()>& done,
               const std::function<bool(MSG&)>& preTranslate) {
  MSG msg;
  while (!done() && ::IsWindow(window)) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (got == -1) return;
    if (preTranslate(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace

// The derived window's part of the object is gone by now: the handle is
// detached from the object first, so that the window's last messages go to
// the system's default handling instead.
ModalWindow::~ModalWindow() {
  if (!hwnd_) return;
  HWND window = hwnd_.release();
  ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  ::DestroyWindow(window);
}

void ModalWindow::Create(HINSTANCE instance, const WindowClass& window) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &ObjectWindowProc<ModalWindow>;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground =
      window.whiteBackground ? static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)) : nullptr;
  wc.lpszClassName = window.name;
  ::RegisterClassExW(&wc);  // fails harmlessly when already registered
  RegisterFlatButtonClass(instance);
  // WM_NCCREATE takes ownership of the handle.
  if (!::CreateWindowExW(window.exStyle, window.name, window.title, window.style, 0, 0, 0, 0,
                         owner_, nullptr, instance, this)) {
    throw std::runtime_error(std::string(window.cannotCreate) + LastErrorText());
  }
  CreateControls(instance);
  // Sized once it exists: only then is the DPI of its monitor known.
  const UINT dpi = WindowDpi(hwnd());
  const SIZE size = WindowSizeFor(window.client96, window.style, window.exStyle, dpi);
  ::SetWindowPos(hwnd(), nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyDpi(dpi);
  CenterWindow(hwnd(), centreOver_);
}

void ModalWindow::RunModal() {
  if (modal_) return;
  modal_ = true;
  closed_ = false;
  CenterWindow(hwnd(), centreOver_);
  {
    ModalScope scope(hwnd(), owner_);
    ::ShowWindow(hwnd(), SW_SHOW);
    ::SetForegroundWindow(hwnd());
    RunGuarded(hwnd(), [this] { OnShown(); });
    PumpUntil(
        hwnd(), [this] { return closed_; },
        [this](MSG& msg) {
          return TranslateWindowKeys(hwnd(), msg, [this](const MSG& key) { return PreviewKey(key); });
        });
  }
  modal_ = false;
}

bool ModalWindow::EndModal() {
  if (!modal_ || closed_) return false;
  closed_ = true;
  return true;
}

LRESULT ModalWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The close button ends the modal showing (the entry editor's acts as
      // "Отмена"); otherwise the window only hides, since it is reused.
      if (modal_) {
        Close();
      } else {
        ::ShowWindow(hwnd(), SW_HIDE);
      }
      return 0;
    case WM_ACTIVATE: focus_.OnActivate(hwnd(), wParam); return 0;
    case DM_GETDEFID: return DefaultButtonId(hwnd());
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) OnClick(LOWORD(wParam));
      return 0;
    default: {
      const auto result = OnMessage(message, wParam, lParam);
      return result ? *result : ::DefWindowProcW(hwnd(), message, wParam, lParam);
    }
  }
}

LRESULT DefaultButtonId(HWND window) {
  HWND focus = ::GetFocus();
  if (focus && ::IsChild(window, focus)) {
    const LRESULT code = ::SendMessageW(focus, WM_GETDLGCODE, 0, 0);
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      return MAKELRESULT(::GetDlgCtrlID(focus), DC_HASDEFID);
    }
  }
  return MAKELRESULT(IDOK, DC_HASDEFID);
}

bool IsFor(HWND window, const MSG& msg) {
  return msg.hwnd && (msg.hwnd == window || ::IsChild(window, msg.hwnd));
}

void ShowHandlerError(HWND owner, const char* cp1251Text) {
  ::MessageBoxW(owner, Cp1251ToWide(cp1251Text).c_str(), L"Quipstream", MB_OK | MB_ICONERROR);
}

}  // namespace qs::win32
