// The main window: the settings window while visible, otherwise the hidden
// receiver of the tray icon's, the timers' and the hotkey's messages, which
// it hands to the core. The settings window's controls and their messages
// are the settings view's.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/main_window_port.h"
#include "platform/win32/handle_types.h"
#include "ui/win32/settings_window_view.h"

namespace qs {
class MainWindow;
}  // namespace qs

namespace qs::win32 {

class Win32Tray;

class MainWindowShell final : public MainWindowPort {
 public:
  // Creates the window hidden, with the settings window's controls; throws
  // std::runtime_error when it cannot.
  explicit MainWindowShell(HINSTANCE instance);
  ~MainWindowShell() override;
  MainWindowShell(const MainWindowShell&) = delete;
  MainWindowShell& operator=(const MainWindowShell&) = delete;

  HWND hwnd() const { return hwnd_.get(); }
  // The settings window's controls, for its logic and the message loop.
  SettingsWindowView& settingsView() { return *settingsView_; }
  // Messages reach the core from now on.
  void Attach(MainWindow& core, Win32Tray& tray);

  WindowHandle Handle() const override;
  void ShowMainWindow() override;
  void HideMainWindow() override;
  bool IsVisible() const override;
  void SetCaption(std::string_view cp1251) override;
  void FocusSaveButton() override;
  void RequestClose() override;
  void RepaintControls() override;

 private:
  template <typename W>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ApplyDpi(UINT dpi);
  LRESULT OnTrayNotify(LPARAM lParam);
  void OnClose();

  MainWindow* core_ = nullptr;
  Win32Tray* tray_ = nullptr;
  UINT taskbarCreated_ = 0;
  // Declared before the window, so that the controls go with the window
  // before their fonts and pictures go with the view.
  std::optional<SettingsWindowView> settingsView_;
  unique_hwnd hwnd_;
};

}  // namespace qs::win32
