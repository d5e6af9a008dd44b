// The low-level keyboard hook: every key the user presses in any program,
// before that program gets it, and every mouse button. The abbreviations
// are watched through it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/handles.h"

namespace qs {

// What a key types in the keyboard layout of the window it goes to, with
// Shift and Caps Lock as they stand.
struct KeyText {
  enum class Kind { None, Characters, DeadKey };
  Kind kind = Kind::None;
  std::array<char32_t, 4> characters{};
  std::uint8_t count = 0;
};

// One key event as the hook saw it.
struct HookedKey {
  std::uint8_t vk = 0;
  bool down = true;
  bool injected = false;  // sent by a program (ours included), not typed
  // Ctrl, Alt or a Windows key held: a command rather than typing. AltGr
  // (Ctrl and Alt) typing a character is typing.
  bool shortcut = false;
  // The rest is filled in for typed key presses only.
  bool shift = false;  // Shift held
  KeyText text;
  WindowHandle window = 0;  // the foreground window
  bool ownProgram = false;  // the foreground window is this program's (its search window)
  ThreadId thread = 0;      // its thread
  WindowHandle focus = 0;   // that thread's focus window; 0 when unknown
};

// Who hears the hook. OnKey and OnMouseButton run inside the hook, where
// the system waits for the answer before any program gets the input: they
// must be quick and must never type.
class KeyboardHookSink {
 public:
  virtual ~KeyboardHookSink() = default;
  // True keeps the key from every program.
  virtual bool OnKey(const HookedKey& key) = 0;
  virtual void OnMouseButton() = 0;
  // A message sent by PostToSelf has arrived; outside the hook.
  virtual void OnPosted() = 0;
};

class KeyboardHookPort {
 public:
  virtual ~KeyboardHookPort() = default;
  // Hooks the keyboard and the mouse buttons; false when the system refused.
  virtual bool Install(KeyboardHookSink& sink) = 0;
  virtual void Remove() = 0;
  // Posts a message to the program's own queue; the sink's OnPosted runs
  // when it arrives, whether or not the hook is still installed.
  virtual void PostToSelf() = 0;
  // An edit field that hides what is typed into it (a password field).
  virtual bool IsPasswordField(WindowHandle window) = 0;
};

}  // namespace qs
