// What a typing run sends, and the waits between. Characters go one of two
// ways (TypingWay): posted to the focus window, or as keyboard input in
// batches; keys are always injected into the system's input, followed by
// their pause. Posting, it counts what it has left in the target's queue,
// so the run can wait for the target to catch up. It ends the run when the
// target window is gone, when keys would go to another program, or when the
// run's owner asks it to stop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expansion/queue_catch_up.h"
#include "expansion/run_outcome.h"
#include "expansion/typing_way.h"
#include "platform/typing.h"

namespace qs {

// How long a full message queue, or keyboard input that the system does
// not take, is waited for, in steps, before the run gives up on the window.
inline constexpr int kQueueFullRetryMs = 10;
inline constexpr int kQueueFullGiveUpMs = 2000;
// Keyboard input goes in calls of at most this many events, with the
// program's own messages handled between them.
inline constexpr std::size_t kInputBatchEvents = 128;
// How long keyboard input waits for the user to let go of the modifier keys
// before its first event, in steps.
inline constexpr int kModifierPollMs = 10;
inline constexpr int kModifierWaitMs = 2000;
// How long keys wait for the target's program to be in front again (a
// moment of switching, a popup closing) before the run ends.
inline constexpr int kInFrontGraceMs = 500;
// The paste way: how long the target is given to ask for the offered text,
// in steps, and the moment it is then left to finish with the clipboard
// before the user's contents go back.
inline constexpr int kPastePollMs = 5;
inline constexpr int kPasteWaitMs = 1000;
inline constexpr int kPasteSettleMs = 30;
// How long the user's contents are tried to be put back while another
// program holds the clipboard, in steps.
inline constexpr int kRestoreRetryMs = 25;
inline constexpr int kRestoreGiveUpMs = 1000;

// What a run tells the user once it is over, beside how it ended.
struct RunNotes {
  // The paste way typed a stretch instead: the clipboard could not be lent
  // or the target did not take the paste in time.
  bool typedInsteadOfPasting = false;
  // The user's clipboard could not be put back after a paste.
  bool clipboardNotRestored = false;
};

// Waits for the user to let go of Shift, Ctrl, Alt and the Windows keys,
// though not for ever: a modifier still held would turn what is typed into
// shortcuts.
enum class ModifierWait { Released, StillHeld, Stopped };
ModifierWait WaitForModifiersReleased(TypingPort& typing, const StopRequest& stopRequested);

// Keys go to whichever program is in front. Waits a moment for the target's
// program to be there (the foreground passes through nothing while windows
// switch); TargetLeft when another program stays in front.
RunOutcome WaitForTargetInFront(TypingPort& typing, WindowHandle target,
                                const StopRequest& stopRequested);

class Typist {
 public:
  // `target` is the captured foreground window whose closing ends the run.
  Typist(TypingPort& typing, WindowHandle target, TypingWay way, StopRequest stopRequested);

  TypingWay way() const { return way_; }

  // Types the Windows-1251 text, each byte as the character it stands for:
  // posted to `focus` one WM_CHAR at a time, the program's own messages
  // handled after each, or as keyboard input. A line break (CR LF, or a CR
  // or LF alone) is one character posted, or one press of Enter. The paste
  // way gathers the text, every line break as CR LF, until a key or the
  // end of the run (Flush) pastes it.
  // TargetRefused when the window refused a character (access denied, or a
  // queue that stayed full) or refuses keyboard input.
  RunOutcome TypeText(WindowHandle focus, std::string_view text);
  // One character of any code point, as TypeText types its characters;
  // above U+FFFF its two UTF-16 units, high surrogate first.
  RunOutcome TypeCharacter(WindowHandle focus, char32_t character);
  // Release, press, release of the key, then the pause.
  RunOutcome PressKey(std::uint8_t vk);
  // The modifier down, the key as PressKey sends it, the modifier up, then
  // the pause.
  RunOutcome PressChord(std::uint8_t modifier, std::uint8_t vk);
  // The paste way: pastes the text gathered since the last key, the user's
  // clipboard saved before and put back once the target has taken it.
  // When the clipboard cannot be lent, or the target takes no paste within
  // kPasteWaitMs, the stretch is typed as keyboard input instead. Nothing
  // to do in the other ways.
  RunOutcome Flush();
  // Console windows paste with Shift+Insert.
  void PasteWithShiftInsert() { shiftInsert_ = true; }
  const RunNotes& notes() const { return notes_; }
  // Lets the target work through what the run has posted and injected
  // since the last catch-up; `queueOwner` is the window whose thread takes it.
  RunOutcome CatchUp(WindowHandle queueOwner);
  // Moves the caret back over that many characters: Left presses, which
  // wait for the user's modifier keys to be released; none when one stays
  // down. Then the pause, once.
  RunOutcome ReturnCaret(long long characters);

  // The characters TypeText and TypeCharacter have typed in full, each
  // line break and each surrogate pair counting one.
  long long CharactersTyped() const { return typed_; }

 private:
  RunOutcome PostCharacter(WindowHandle focus, std::u16string_view units);
  char16_t LineBreakUnit(WindowHandle focus);
  RunOutcome Emulate(std::u16string_view units);
  RunOutcome SendBatch(const std::vector<KeyboardEvent>& batch);
  RunOutcome BeforeFirstInput();
  RunOutcome BeforeKeys();
  RunOutcome TargetInFront();
  void SendKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags);
  void SendKeyTriple(std::uint8_t vk);
  RunOutcome PauseAfterKeyTag();
  enum class PasteWait { Taken, NotTaken, Stopped, TargetClosed };
  RunOutcome Paste(const std::u16string& text);
  PasteWait WaitForPasteTaken();
  void RestoreClipboard(const SavedClipboard& saved);
  RunOutcome TypeInsteadOfPasting(const std::u16string& text);
  std::vector<KeyboardEvent> PasteChord();
  bool StopRequested() const { return StopAsked(stopRequested_); }
  bool TargetGone() { return target_ != 0 && !typing_.WindowExists(target_); }

  TypingPort& typing_;
  const WindowHandle target_;
  const TypingWay way_;
  StopRequest stopRequested_;
  bool inputStarted_ = false;  // keyboard input: the checks before the first event are done
  std::optional<std::uint16_t> enterScan_;  // Enter's scan code, once asked for
  // The character a line break is posted as, for the focus window last asked about.
  struct LineBreak {
    WindowHandle focus;
    char16_t unit;
  };
  std::optional<LineBreak> lineBreak_;
  // Posted characters, and key events counted twice since the target may
  // turn a key press into a posted character.
  long long queued_ = 0;
  long long typed_ = 0;
  QueueCatchUp catchUp_;
  std::u16string stretch_;  // the paste way: text gathered for the next paste
  bool shiftInsert_ = false;
  RunNotes notes_;
};

}  // namespace qs
