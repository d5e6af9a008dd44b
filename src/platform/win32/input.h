// Windows, focus and synthetic input: the target capture, the typing run's
// characters, keys and waits, and the keyboard layout.
#pragma once

#include "platform/foreground.h"
#include "platform/keyboard_layout.h"
#include "platform/typing.h"
#include "platform/win32/paste_clipboard.h"

namespace qs::win32 {

class Win32Input : public ForegroundPort, public TypingPort, public KeyboardLayoutPort {
 public:
  // ForegroundPort (FocusWindowOf serves TypingPort too).
  WindowHandle ForegroundWindow() override;
  ThreadId WindowThread(WindowHandle window) override;
  std::optional<WindowHandle> FocusWindowOf(ThreadId thread) override;
  bool SetForegroundWindow(WindowHandle window) override;
  ScreenPoint CursorPos() override;

  // TypingPort
  PostResult PostChar(WindowHandle window, char16_t unit) override;
  PostResult ProbePost(WindowHandle window) override;
  void KeyEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) override;
  std::size_t SendKeyboard(std::span<const KeyboardEvent> events) override;
  std::uint8_t ScanCodeOf(std::uint8_t vk) override;
  bool ModifierKeyDown() override;
  int Pause(int milliseconds) override;
  bool RoundTrip(WindowHandle window, int timeoutMs) override;
  void ProcessMessages() override;
  void RequestRepaint(WindowHandle window) override;
  bool RepaintPending(WindowHandle window) override;
  bool WindowExists(WindowHandle window) override;
  bool OtherProgramInFront(WindowHandle window) override;
  std::string WindowClassName(WindowHandle window) override;
  std::string ExecutableName(WindowHandle window) override;
  char16_t LineBreakUnitFor(WindowHandle focus) override;
  std::optional<SavedClipboard> SaveClipboard() override;
  bool OfferPaste(std::u16string_view text) override;
  bool PasteTaken() override;
  bool RestoreClipboard(const SavedClipboard& saved) override;

  // KeyboardLayoutPort
  void ActivateRussianLayout() override;

 private:
  bool HandleWaitingMessages();

  PasteClipboard paste_;  // its window is made by the first paste, on the main thread
};

}  // namespace qs::win32
