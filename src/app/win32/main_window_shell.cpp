#include "app/win32/main_window_shell.h"

#include <stdexcept>
#include <string>

#include "app/main_window.h"
#include "model/cp1251.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/tray.h"
#include "platform/win32/ui_metrics.h"
#include "resource_ids.h"
#include "ui/win32/window_proc.h"

namespace qs::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QuipstreamMainWindow";
constexpr wchar_t kTitle[] = L"Quipstream";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_QUIPSTREAM), IMAGE_ICON,
                                             0, 0, LR_DEFAULTSIZE | LR_SHARED));
  wc.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_QUIPSTREAM),
                                               IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                               ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kClassName;
  ::RegisterClassExW(&wc);  // fails harmlessly when already registered
}

// The modal window of ours that the user is working in, when the main
// window is disabled under one.
HWND ActiveModal(HWND main) {
  HWND window = main;
  for (int depth = 0; depth < 8; ++depth) {
    HWND popup = ::GetLastActivePopup(window);
    if (!popup || popup == window) break;
    window = popup;
  }
  return window;
}

}  // namespace

MainWindowShell::MainWindowShell(HINSTANCE instance) {
  RegisterWindowClass(instance, &ObjectWindowProc<MainWindowShell>);
  // WM_NCCREATE takes ownership of the handle.
  if (!::CreateWindowExW(kExStyle, kClassName, kTitle, kStyle, 0, 0, 0, 0, nullptr, nullptr,
                         instance, this)) {
    throw std::runtime_error(std::string("Не удалось создать главное окно: "_cp1251) +
                             LastErrorText());
  }
  taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
  settingsView_.emplace(instance, hwnd());
  // Laid out once it exists: only then is the DPI of its monitor known.
  ApplyDpi(WindowDpi(hwnd()));
  CenterWindow(hwnd(), nullptr);
}

// The core and the settings window's logic may be gone already: the
// window's last messages must not reach them.
MainWindowShell::~MainWindowShell() {
  core_ = nullptr;
  tray_ = nullptr;
  if (settingsView_) settingsView_->Detach();
}

void MainWindowShell::Attach(MainWindow& core, Win32Tray& tray) {
  core_ = &core;
  tray_ = &tray;
}

// The controls' texts, measured at the DPI's fonts, decide the size.
void MainWindowShell::ApplyDpi(UINT dpi) {
  if (!settingsView_) return;
  const SIZE client = settingsView_->ApplyDpi(dpi);
  const SIZE size = WindowSizeForClient(client, kStyle, kExStyle, dpi);
  ::SetWindowPos(hwnd(), nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowHandle MainWindowShell::Handle() const { return reinterpret_cast<WindowHandle>(hwnd()); }

void MainWindowShell::ShowMainWindow() {
  if (::IsIconic(hwnd())) ::ShowWindow(hwnd(), SW_RESTORE);
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
}

// The taskbar button belongs to this window, so it goes with it.
void MainWindowShell::HideMainWindow() { ::ShowWindow(hwnd(), SW_HIDE); }

bool MainWindowShell::IsVisible() const { return ::IsWindowVisible(hwnd()) != FALSE; }

void MainWindowShell::SetCaption(std::string_view cp1251) {
  ::SetWindowTextW(hwnd(), Cp1251ToWide(cp1251).c_str());
}

void MainWindowShell::FocusSaveButton() { settingsView_->FocusSaveButton(); }

void MainWindowShell::RequestClose() { ::PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

void MainWindowShell::RepaintControls() {
  ::RedrawWindow(hwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

LRESULT MainWindowShell::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    if (tray_) tray_->OnTaskbarCreated();
    return 0;
  }
  switch (message) {
    case kTrayCallbackMessage: return OnTrayNotify(lParam);

    case WM_TIMER:
      if (wParam == kTrayRetryTimer) {
        if (tray_) tray_->OnRetryTimer();
      } else if (core_ && wParam >= static_cast<WPARAM>(TimerId::Startup) &&
                 wParam <= static_cast<WPARAM>(TimerId::SharedLibrary)) {
        core_->OnTimer(static_cast<TimerId>(wParam));
      }
      return 0;

    case WM_HOTKEY:
      if (core_) core_->WMHotKey(static_cast<int>(wParam));
      return 0;

    case WM_SHOWWINDOW:
      if (wParam && core_) core_->FormShow();
      break;

    case WM_CLOSE: OnClose(); return 0;

    case WM_QUERYENDSESSION: return core_ ? core_->QueryEndSession() : TRUE;

    case WM_ENDSESSION:
      // The process may be ended any time after this returns: leave now.
      if (wParam) {
        if (core_) core_->EndSession();
        ::DestroyWindow(hwnd());
      }
      return 0;

    case WM_DESTROY:
      if (tray_) tray_->Remove();
      ::PostQuitMessage(0);
      return 0;

    default:
      if (settingsView_) {
        if (const auto result = settingsView_->HandleMessage(message, wParam, lParam)) {
          return *result;
        }
      }
      break;
  }
  return ::DefWindowProcW(hwnd(), message, wParam, lParam);
}

// Version 0 notifications: lParam is the mouse message over the icon.
LRESULT MainWindowShell::OnTrayNotify(LPARAM lParam) {
  if (!core_) return 0;
  const auto mouseMessage = static_cast<UINT>(lParam);
  // While the entry editor or the group manager is open, a reload from the
  // tray would pull the model from under it: show that window instead.
  if (!::IsWindowEnabled(hwnd())) {
    if (mouseMessage == WM_LBUTTONDBLCLK || mouseMessage == WM_RBUTTONDOWN) {
      ::SetForegroundWindow(ActiveModal(hwnd()));
    }
    return 0;
  }
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    core_->IconTrayDblClick();
    return 0;
  }
  MouseButton button;
  switch (mouseMessage) {
    case WM_LBUTTONDOWN: button = MouseButton::Left; break;
    case WM_RBUTTONDOWN: button = MouseButton::Right; break;
    case WM_MBUTTONDOWN: button = MouseButton::Middle; break;
    default: return 0;
  }
  POINT cursor{};
  ::GetCursorPos(&cursor);
  core_->IconTrayMouseDown(button, ScreenPoint{cursor.x, cursor.y});
  return 0;
}

void MainWindowShell::OnClose() {
  if (core_ && !core_->FormCloseQuery()) return;
  if (core_) core_->FormClose();
  ::DestroyWindow(hwnd());
}

}  // namespace qs::win32
