// What a typing run sends into another program, and the waits between.
// Only the typing run uses this port. A second way of typing (Unicode
// keyboard input in batches, for programs that ignore posted characters)
// belongs here beside PostChar, without touching the other ports.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/handles.h"

namespace qs {

enum class PostResult { Ok, AccessDenied, QueueFull, Failed };

class TypingPort {
 public:
  virtual ~TypingPort() = default;

  // One WM_CHAR for one Windows-1251 byte (converted to UTF-16 by the platform).
  virtual PostResult PostChar(WindowHandle window, unsigned char cp1251) = 0;
  // One keyboard event into the system's input, as keybd_event sends it.
  virtual void KeyEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) = 0;
  // MapVirtualKey with map type 0.
  virtual std::uint8_t ScanCodeOf(std::uint8_t vk) = 0;
  // Waits that long, handling the program's own messages as they come, so
  // the tray and the menus stay alive during a key tag's pause.
  virtual void Pause(int milliseconds) = 0;
  // Sends the window a message that does nothing (WM_NULL) and waits for its
  // answer, which comes when the window's thread is back at its message
  // queue: a round trip takes it through at most one more of its queued
  // messages. False when the window is gone or did not answer in time.
  virtual bool RoundTrip(WindowHandle window, int timeoutMs) = 0;
  // Handles every message waiting in the program's own queue.
  virtual void ProcessMessages() = 0;
  // hwndFocus of GetGUIThreadInfo for the thread; none when the query failed.
  virtual std::optional<WindowHandle> FocusWindowOf(ThreadId thread) = 0;
  // False once the window has been destroyed.
  virtual bool WindowExists(WindowHandle window) = 0;
};

}  // namespace qs
