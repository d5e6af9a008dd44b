// Showing one of the program's own windows modally, and the keyboard
// interface those windows share. They are plain windows rather than dialog
// boxes, so the dialog manager's help (IsDialogMessage) is asked for here.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/win32/handle_types.h"
#include "ui/win32/layout.h"

namespace qs::win32 {

// A window created hidden at start, shown modally over its owner again and
// again and hidden when it closes: the entry editor and the group manager.
// The base runs the modal loop and keeps the close button, the keyboard
// interface and the focus across activations; the window adds its
// controls, its layout, its keys and its other messages.
class ModalWindow {
 public:
  ModalWindow(const ModalWindow&) = delete;
  ModalWindow& operator=(const ModalWindow&) = delete;

  // What Create makes of a window.
  struct WindowClass {
    const wchar_t* name;
    const wchar_t* title;
    DWORD style;
    DWORD exStyle;
    SIZE client96;
    bool whiteBackground;           // otherwise the window paints its background itself
    std::string_view cannotCreate;  // Windows-1251, put before the system's error text
  };

  HWND hwnd() const { return hwnd_.get(); }

 protected:
  // `owner` takes no input while the window is shown; the window is centred
  // over `centreOver` every time it is shown.
  ModalWindow(HWND owner, HWND centreOver) : owner_(owner), centreOver_(centreOver) {}
  virtual ~ModalWindow();

  // Registers the class, creates the window hidden with its controls and
  // lays it out for its DPI. Called from the window's constructor, so that
  // CreateControls and ApplyDpi are the window's own. Throws
  // std::runtime_error when the window cannot be created.
  void Create(HINSTANCE instance, const WindowClass& window);
  // Shows the window over its owner, which takes no input meanwhile, and
  // handles messages until EndModal or until the window is destroyed.
  void RunModal();
  // Ends RunModal; false when it is not running or already ending.
  bool EndModal();
  // The control that has the focus when the window is first activated.
  void RememberFocus(HWND control) { focus_.Remember(control); }

 private:
  template <typename W>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);

  virtual void CreateControls(HINSTANCE instance) = 0;
  virtual void ApplyDpi(UINT dpi) = 0;
  // The window has just been shown; RunModal's loop has not started yet.
  virtual void OnShown() = 0;
  // The close button while the window is shown modally. The entry editor's
  // and the group manager's views name the same method, so one override
  // serves both.
  virtual void Close() = 0;
  // A key for the window before the dialog manager sees it; true when used.
  virtual bool PreviewKey(const MSG& msg) = 0;
  // A button of the window was clicked (or pressed by Enter or Esc).
  virtual void OnClick(int id) = 0;
  // Every other message, and what it returns; none leaves it to the
  // system's default.
  virtual std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HWND owner_;
  HWND centreOver_;
  unique_hwnd hwnd_;
  FocusKeeper focus_;
  bool modal_ = false;
  bool closed_ = false;
};

// The keyboard interface of a window of ours: a key meant for the window or
// one of its controls goes first to `preview` (true: used), then to the
// dialog manager, which moves the focus by Tab and turns Enter and Esc into
// IDOK and IDCANCEL. True when the message was handled and must not be
// dispatched again.
template <typename Preview>
bool TranslateWindowKeys(HWND window, MSG& msg, Preview&& preview);

// The answer to DM_GETDEFID: Enter presses the focused push button, and
// otherwise the default button, IDOK.
LRESULT DefaultButtonId(HWND window);

// True when the message is meant for the window or one of its controls.
bool IsFor(HWND window, const MSG& msg);

// Shows the text of an error that ended a handler, as the program's error
// report does: error icon, caption "Quipstream". The text is Windows-1251.
void ShowHandlerError(HWND owner, const char* cp1251Text);

template <typename Preview>
bool TranslateWindowKeys(HWND window, MSG& msg, Preview&& preview) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || !IsFor(window, msg)) return false;
  if (preview(static_cast<const MSG&>(msg))) return true;
  return ::IsDialogMessageW(window, &msg) != FALSE;
}

}  // namespace qs::win32
