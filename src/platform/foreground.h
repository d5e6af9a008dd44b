// The window in front, its thread's keyboard focus and the pointer: what the
// hotkey captures as the target, and bringing a window to the front.
#pragma once

#include <optional>

#include "platform/handles.h"

namespace qs {

class ForegroundPort {
 public:
  virtual ~ForegroundPort() = default;

  virtual WindowHandle ForegroundWindow() = 0;
  virtual ThreadId WindowThread(WindowHandle window) = 0;
  // hwndFocus of GetGUIThreadInfo for the thread; none when the query failed.
  virtual std::optional<WindowHandle> FocusWindowOf(ThreadId thread) = 0;
  virtual bool SetForegroundWindow(WindowHandle window) = 0;
  virtual ScreenPoint CursorPos() = 0;
};

}  // namespace qs
