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
  std::uint8_t scan = 0;
  bool extended = false;  // an arrow, Delete, Home... of the block beside the letters
  bool down = true;
  std::uint32_t timeMs = 0;  // the system's stamp, in milliseconds; it wraps
  bool injected = false;  // sent by a program, not typed on the keyboard
  // Sent by this program's own typing: it has reached the text already, or
  // is on its way there, and is none of the user's typing. Other programs'
  // injected keys (a remapping tool, the on-screen keyboard, another
  // expander) are typing like any other key.
  bool ours = false;
  // Ctrl, Alt or a Windows key held: a command rather than typing. AltGr
  // (Ctrl and Alt) typing a character is typing.
  bool shortcut = false;
  // The rest is filled in for key presses other than ours only.
  bool shift = false;  // Shift held
  KeyText text;
  WindowHandle window = 0;  // the foreground window
  bool ownProgram = false;  // the foreground window is this program's (its search window)
  ThreadId thread = 0;      // its thread
  WindowHandle focus = 0;   // that thread's focus window; 0 when unknown
};

// Who hears the hook. OnKey and OnMouseButton run inside the hook, on a
// thread of the hook's own, where the system waits for the answer before
// any program gets the input: they must be quick, must never type, and
// share what they keep with the program's thread under a lock.
class KeyboardHookSink {
 public:
  virtual ~KeyboardHookSink() = default;
  // True keeps the key from every program.
  virtual bool OnKey(const HookedKey& key) = 0;
  virtual void OnMouseButton() = 0;
  // A message sent by PostToSelf has arrived; on the program's thread.
  virtual void OnPosted() = 0;
};

class KeyboardHookPort {
 public:
  virtual ~KeyboardHookPort() = default;
  // Hooks the keyboard and the mouse buttons; false when the system refused.
  virtual bool Install(KeyboardHookSink& sink) = 0;
  virtual void Remove() = 0;
  // True while the system's hook is in place: false after Remove, and after
  // a failed install again (the system may drop the hook over a sleep or a
  // locked session, and the port installs it anew then).
  virtual bool Installed() const = 0;
  // Posts a message to the program's own queue; the sink's OnPosted runs
  // when it arrives, whether or not the hook is still installed.
  virtual void PostToSelf() = 0;
  // An edit control that hides what is typed into it (a classic password
  // field); quick enough to ask inside the hook.
  virtual bool IsPasswordField(WindowHandle window) = 0;
  // Whether the element that has the keyboard focus now is a password
  // field of any kind (a browser's, WPF's, Qt's), as accessibility tells;
  // false when it cannot tell. Slow: never asked inside the hook.
  virtual bool FocusedElementIsPassword() = 0;
};

}  // namespace qs
