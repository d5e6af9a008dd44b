// What a typing run sends into another program, and the waits between.
// Only the typing run uses this port. It types in one of two ways: posted
// characters (WM_CHAR to the focus window), or keyboard input (SendInput),
// for programs that take no posted characters; the facts that decide
// between them come from here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handles.h"

namespace qs {

enum class PostResult { Ok, AccessDenied, QueueFull, Failed };

// The flags of a keyboard event, as keybd_event and SendInput take them.
inline constexpr std::uint32_t kKeyExtended = 0x0001;
inline constexpr std::uint32_t kKeyUp = 0x0002;
// The event carries a UTF-16 unit in `scan` and no virtual key.
inline constexpr std::uint32_t kKeyUnicode = 0x0004;

// One keyboard event as SendInput takes it.
struct KeyboardEvent {
  std::uint16_t vk = 0;
  std::uint16_t scan = 0;  // the scan code, or the UTF-16 unit with kKeyUnicode
  std::uint32_t flags = 0;
  friend bool operator==(const KeyboardEvent&, const KeyboardEvent&) = default;
};

// What the clipboard held before a paste lent it to a run: each format
// that can be put back as it was, in the order the clipboard listed them.
struct SavedClipboard {
  struct Format {
    std::uint32_t id = 0;  // the clipboard format
    std::string name;      // a registered format's name; empty for a standard one
    std::string bytes;     // its data, as the clipboard held it
    friend bool operator==(const Format&, const Format&) = default;
  };
  std::vector<Format> formats;  // none: the clipboard was empty
  friend bool operator==(const SavedClipboard&, const SavedClipboard&) = default;
};

class TypingPort {
 public:
  virtual ~TypingPort() = default;

  // One WM_CHAR carrying one UTF-16 unit.
  virtual PostResult PostChar(WindowHandle window, char16_t unit) = 0;
  // Posts the window a message that does nothing (WM_NULL), to learn whether
  // it takes messages from us at all: AccessDenied for a program running at
  // a higher integrity level, which would drop our keyboard input unseen.
  virtual PostResult ProbePost(WindowHandle window) = 0;
  // One keyboard event into the system's input, as keybd_event sends it.
  virtual void KeyEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) = 0;
  // The events into the system's input in one call, in order; the number
  // the system took (fewer when something blocks input).
  virtual std::size_t SendKeyboard(std::span<const KeyboardEvent> events) = 0;
  // MapVirtualKey with map type 0.
  virtual std::uint8_t ScanCodeOf(std::uint8_t vk) = 0;
  // True while Shift, Ctrl, Alt or a Windows key is held down.
  virtual bool ModifierKeyDown() = 0;
  // Waits that long, handling the program's own messages as they come, so
  // the tray and the menus stay alive during a key tag's pause. Returns how
  // long it waited, in milliseconds: never less than asked, but more where
  // the system's timer is coarse (about 16 ms on Windows unless a program
  // asked for finer), so that a wait made of short pauses is counted in
  // the time it really took.
  virtual int Pause(int milliseconds) = 0;
  // Sends the window a message that does nothing (WM_NULL) and waits for its
  // answer, which comes when the window's thread is back at its message
  // queue: a round trip takes it through at most one more of its queued
  // messages. False when the window is gone or did not answer in time.
  virtual bool RoundTrip(WindowHandle window, int timeoutMs) = 0;
  // Handles every message waiting in the program's own queue.
  virtual void ProcessMessages() = 0;
  // Marks a corner pixel of the window for repainting (InvalidateRect
  // without erasing): a window's thread paints only once nothing posted and
  // no input is left in its queue, so the repaint done says the queue was
  // worked through. One pixel, so that a window that repaints everything
  // it is asked to (a document, a web page) does next to nothing.
  virtual void RequestRepaint(WindowHandle window) = 0;
  // True while the window has a part still to be repainted.
  virtual bool RepaintPending(WindowHandle window) = 0;
  // hwndFocus of GetGUIThreadInfo for the thread; none when the query failed.
  virtual std::optional<WindowHandle> FocusWindowOf(ThreadId thread) = 0;
  // False once the window has been destroyed.
  virtual bool WindowExists(WindowHandle window) = 0;
  // True while the foreground window belongs neither to the program
  // (process) that owns `window` nor to this one, or no window is in front:
  // keyboard input sent now would land in another program.
  virtual bool OtherProgramInFront(WindowHandle window) = 0;
  // The window's class name, UTF-8; empty when the window is gone.
  virtual std::string WindowClassName(WindowHandle window) = 0;
  // The file name of the program that owns the window ("putty.exe"), UTF-8;
  // empty when the system does not tell.
  virtual std::string ExecutableName(WindowHandle window) = 0;
  // The one character a line break of the text is posted as to that focus
  // window: CR, as the Enter key gives, where the control takes it as one
  // line break, LF where it may ignore a CR.
  virtual char16_t LineBreakUnitFor(WindowHandle focus) = 0;

  // The paste way lends the user's clipboard to the run for one paste.
  // Every format of the clipboard that can be put back as it was (texts,
  // pictures, files, HTML, RTF and the like); none when the clipboard could
  // not be opened or one of its formats could not be read (one rendered on
  // request that failed): the run then types instead.
  virtual std::optional<SavedClipboard> SaveClipboard() = 0;
  // Empties the clipboard and offers the text (UTF-16, line breaks CR LF)
  // rendered only when a program asks for it, with the marks that keep
  // clipboard managers and histories away from it. False when the clipboard
  // could not be opened: it then holds what it held.
  virtual bool OfferPaste(std::u16string_view text) = 0;
  // True once another program has asked for the offered text and closed
  // the clipboard again: it has taken the text.
  virtual bool PasteTaken() = 0;
  // Empties the clipboard and puts the saved formats back (an empty save
  // leaves it empty). False when the clipboard could not be opened.
  virtual bool RestoreClipboard(const SavedClipboard& saved) = 0;
};

}  // namespace qs
