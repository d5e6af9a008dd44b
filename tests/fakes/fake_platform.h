// Recording fakes of every platform service. Each call that changes the
// outside world appends one line to a shared log, so a test can compare the
// whole sequence (characters, key events, pauses, foreground switches,
// caption changes) with the one it expects.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/input_box.h"
#include "fakes/fake_shared_folder.h"
#include "platform/platform.h"
#include "platform/pugixml/pugixml_reader.h"

namespace qs::test {

using EventLog = std::vector<std::string>;

std::string Hex(unsigned value);

class FakeMainWindow : public MainWindowPort {
 public:
  explicit FakeMainWindow(EventLog& log) : log_(log) {}
  WindowHandle Handle() const override { return handle; }
  void ShowMainWindow() override;
  void HideMainWindow() override;
  bool IsVisible() const override { return visible; }
  void SetCaption(std::string_view cp1251) override;
  void FocusSaveButton() override;
  void RequestClose() override;
  void RepaintControls() override;

  WindowHandle handle = 0x100;
  bool visible = true;
  std::string caption = "Quipstream";
  int closeRequests = 0;

 private:
  EventLog& log_;
};

class FakeTray : public TrayPort {
 public:
  explicit FakeTray(EventLog& log) : log_(log) {}
  void ShowIcon(std::string_view hint) override;
  void SetHint(std::string_view hint) override;
  void ShowBalloon(std::string_view text) override;
  void SetGreyed(bool g) override;
  TrayCommand TrackTrayMenu(ScreenPoint at, bool showClearHistory,
                            bool abbreviationsPaused) override;

  bool iconShown = false;
  bool greyed = false;
  std::string hint;
  std::vector<std::string> balloons;
  std::optional<bool> lastMenuHadClearHistory;
  TrayCommand nextChoice = TrayCommand::None;

 private:
  EventLog& log_;
};

class FakeMenus : public PopupMenuPort {
 public:
  explicit FakeMenus(EventLog& log) : log_(log) {}
  std::optional<int> TrackPopup(const MenuItem& root, unsigned long long generation,
                                ScreenPoint at) override;

  std::optional<MenuItem> lastShown;
  std::optional<int> nextChoice;

 private:
  EventLog& log_;
};

class FakeTimers : public TimerPort {
 public:
  explicit FakeTimers(EventLog& log) : log_(log) {}
  void SetTimerEnabled(TimerId id, bool enabled) override;
  bool IsEnabled(TimerId id) const { return enabled_.count(id) != 0; }

 private:
  EventLog& log_;
  std::set<TimerId> enabled_;
};

// An in-memory folder. Paths are "C:\\Quipstream\\" + name.
class FakeFiles : public FilePort {
 public:
  explicit FakeFiles(EventLog& log) : log_(log) {}
  std::string ExecutablePath() const override { return folder + "quipstream.exe"; }
  std::string ExecutableFolder() const override { return folder; }
  PathKind KindOf(const std::string& path) const override;
  std::vector<FolderFile> ListFiles(const std::string& folder) const override;
  FileContents ReadAll(const std::string& path) const override;
  FileResult ReplaceAtomically(const std::string& path, std::string_view bytes) override;
  FileResult CopyFile(const std::string& from, const std::string& to) override;
  FileResult Remove(const std::string& path) override;
  FileResult CreateFolder(const std::string& path) override;

  std::string folder = "C:\\Quipstream\\";
  std::map<std::string, std::string> files;
  std::map<std::string, std::int64_t> lastWrite;  // 0 for files not listed; writes count up
  std::set<std::string> readOnly;    // files with the read-only attribute
  std::set<std::string> folders;     // folders, which hold no bytes
  std::set<std::string> unknown;     // paths the "system" will not tell about
  bool failWrites = false;  // every write fails, as in a read-only folder
  bool failReads = false;
  // Runs after each read, as another program acting right then would.
  std::function<void(const std::string& path)> afterRead;

 private:
  EventLog& log_;
  std::int64_t writeClock_ = 0;
};

class FakeRegistry : public RegistryPort {
 public:
  explicit FakeRegistry(EventLog& log) : log_(log) {}
  bool WriteString(std::string_view keyPath, std::string_view name,
                   std::string_view value) override;
  bool ValueExists(std::string_view keyPath, std::string_view name) override;
  bool DeleteValue(std::string_view keyPath, std::string_view name) override;

  std::map<std::string, std::string> values;  // "key\\name" -> value
  bool failWrites = false;

 private:
  EventLog& log_;
};

class FakeDialogs : public DialogPort {
 public:
  explicit FakeDialogs(EventLog& log) : log_(log) {}
  void ShowMessage(std::string_view text) override;
  void ShowError(std::string_view text) override;
  bool Confirm(std::string_view text, std::string_view caption) override;

  std::vector<std::string> messages;  // plain and error texts, in order
  std::deque<bool> confirmAnswers;    // default Yes when empty

 private:
  EventLog& log_;
};

class FakeInputBox : public InputBoxPort {
 public:
  explicit FakeInputBox(EventLog& log) : log_(log) {}
  std::optional<std::string> AskText(std::string_view caption, std::string_view prompt,
                                     std::string_view initial) override;

  // The typed texts, in UTF-8; cancel when none is left.
  std::deque<std::optional<std::string>> answers;

 private:
  EventLog& log_;
};

class FakeHotkey : public HotkeyPort {
 public:
  explicit FakeHotkey(EventLog& log) : log_(log) {}
  bool Register(int id, unsigned mask, unsigned vk) override;
  void Unregister(int id) override;
  std::string KeyName(unsigned vk) override;

  std::map<int, std::pair<unsigned, unsigned>> registered;  // id -> (mask, vk)
  std::map<unsigned, std::string> keyNames;                 // what the "system" calls a key
  bool refuse = false;                                      // the combination is taken
  std::set<std::pair<unsigned, unsigned>> taken;  // (mask, vk) held by other programs

 private:
  EventLog& log_;
};

// The system's windows and input as the target capture, the typing run and
// the reload see them.
class FakeInput : public ForegroundPort, public TypingPort, public KeyboardLayoutPort {
 public:
  explicit FakeInput(EventLog& log) : log_(log) {}
  WindowHandle ForegroundWindow() override;
  ThreadId WindowThread(WindowHandle window) override;
  std::optional<WindowHandle> FocusWindowOf(ThreadId thread) override;
  bool SetForegroundWindow(WindowHandle window) override;
  ScreenPoint CursorPos() override { return cursor; }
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
  bool WindowExists(WindowHandle window) override { return closed.count(window) == 0; }
  bool OtherProgramInFront(WindowHandle window) override;
  std::string WindowClassName(WindowHandle window) override;
  std::string ExecutableName(WindowHandle window) override;
  char16_t LineBreakUnitFor(WindowHandle focus) override;
  std::optional<SavedClipboard> SaveClipboard() override;
  bool OfferPaste(std::u16string_view text) override;
  bool PasteTaken() override;
  bool RestoreClipboard(const SavedClipboard& saved) override;
  void ActivateRussianLayout() override;
  // A slow target handles everything still in its queue.
  void HandleQueued();

  WindowHandle foreground = 0x500;
  std::map<WindowHandle, ThreadId> threads{{0x500, 77}};
  std::map<ThreadId, WindowHandle> focusOfThread{{77, 0x501}};
  ScreenPoint cursor{300, 200};
  // Results for the next posts, consumed in order; Ok when empty.
  std::deque<PostResult> postResults;
  // What the next ProbePost answers.
  PostResult probeResult = PostResult::Ok;
  // How many events the next SendKeyboard calls take, in order; all of
  // them when empty.
  std::deque<std::size_t> inputTaken;
  // ModifierKeyDown answers true this many more times.
  int modifierHeldPolls = 0;
  // Destroyed windows: posts to them fail.
  std::set<WindowHandle> closed;
  // The answers of OtherProgramInFront, in order (the user going over to
  // another program and back); then otherInFrontAfter.
  std::deque<bool> otherInFront;
  bool otherInFrontAfter = false;
  // Window classes and the programs that own the windows (none by default).
  std::map<WindowHandle, std::string> classNames;
  std::map<WindowHandle, std::string> executables;
  // The character a line break is posted as to each focus window; CR when
  // not given.
  std::map<WindowHandle, char16_t> lineBreakUnits;
  // When set, a key event with this vk moves the thread's focus there
  // (as Tab moves the focus between fields).
  std::map<std::uint8_t, WindowHandle> focusAfterKey;
  // A target slower than the run: posted characters and key events wait in
  // its queue, and each round trip lets it handle one, posted characters
  // before input as Windows takes them; focusAfterKey acts when the key is
  // handled. `handled` lists what it took: the characters themselves (in
  // UTF-8) and "{vk}" for each key press.
  bool slowTarget = false;
  bool targetAnswers = true;  // false: a hung or vanished window
  int roundTrips = 0;
  // The slow target answers this many round trips on its way to its next
  // message, handling nothing (as a thread that checks for sent messages
  // twice between two of its queued ones does).
  int idleRoundTrips = 0;
  // The slow target repaints once its queue is empty: each poll of a
  // pending repaint is a moment in which it handles one queued message.
  // A window that paints without clearing the mark never repaints.
  bool repaintsNever = false;
  std::vector<WindowHandle> repaintRequests;
  int repaintPolls = 0;
  std::string handled;
  long long pausedMs = 0;
  // A coarse system timer: every pause lasts a whole number of its steps
  // (16 ms on Windows by default); 0: exactly as asked.
  int timerStepMs = 0;
  bool logProcessMessages = false;  // off by default: one per character is noise
  // Runs inside ProcessMessages or a pause, as the program's own waiting
  // messages would (a timer tick, a tray click, a hotkey) while a run is typing.
  std::function<void()> onProcessMessages;
  // The system clipboard as the paste way sees it: its formats, and the
  // text on offer while a paste lends it out.
  SavedClipboard clipboardFormats;
  std::optional<std::u16string> offered;
  bool clipboardUnreadable = false;  // a format rendered on request fails: no save
  // Opening the clipboard fails for the next this many offers and restores.
  int offerRefusals = 0;
  int restoreRefusals = 0;
  // PasteTaken answers false this many times after an offer, then true; -1:
  // the target never takes it. Once taken, the offered text joins `pasted`.
  int pasteTakenAfterPolls = 0;
  std::u16string pasted;
  // Sees every key event sent, as the system's low-level hooks do.
  std::function<void(std::uint8_t vk, bool down)> onKeyEvent;

 private:
  // A key, or a Unicode unit's press (vk 0).
  struct QueuedKey {
    ThreadId thread;
    std::uint8_t vk;
    bool down;
    char16_t unit = 0;
  };
  void QueueKey(QueuedKey key);
  int takenPolls_ = 0;
  std::set<WindowHandle> repaintMarked_;
  void HandleKey(const QueuedKey& key);
  void HandlePress(ThreadId thread, std::uint8_t vk);
  bool HandleOne();
  void RunWaitingMessages();

  EventLog& log_;
  std::deque<char16_t> posted_;
  std::deque<QueuedKey> input_;
};

class FakeClipboard : public ClipboardPort {
 public:
  explicit FakeClipboard(EventLog& log) : log_(log) {}
  std::uint32_t SequenceNumber() override { return sequence; }
  ClipboardText ReadText() override;
  HistoryClip ReadForHistory() override;
  // Puts a text on the clipboard (bumps the sequence number).
  void SetText(std::string utf8);
  void SetNoText();

  std::uint32_t sequence = 1;
  ClipboardText content{ClipboardText::Status::NoText, {}};
  bool isPrivate = false;
  bool busy = false;  // held open by another program
  int reads = 0;
  int openings = 0;  // every call that opens the clipboard
  // Runs once, after the next opening has closed: another program changing
  // the clipboard between two openings.
  std::function<void()> afterOpening;

 private:
  void Opened();
  EventLog& log_;
};

class FakeClock : public ClockPort {
 public:
  LocalDateTime Now() override { return now; }
  std::string TimeSeparator() override { return separator; }
  LocalDateTime now{2024, 3, 5, 9, 7};
  std::string separator = ":";
};

// The low-level keyboard hook: the test presses keys through it, as the
// user would in another program; the keys the program injects pass it too.
class FakeKeyboardHook : public KeyboardHookPort {
 public:
  FakeKeyboardHook(EventLog& log, FakeInput& input);
  bool Install(KeyboardHookSink& sink) override;
  void Remove() override;
  void PostToSelf() override;
  bool Installed() const override { return installed; }
  bool IsPasswordField(WindowHandle window) override { return passwordFields.count(window) != 0; }
  bool FocusedElementIsPassword() override { return focusIsPassword; }

  // The user types: each character's key goes down and up in the
  // foreground window, as the fake layout (below) types it. Returns whether
  // the hook kept a key from the window; the ones it let through are in
  // `passed`, as the window received them.
  bool Type(std::u32string_view characters);
  // One key event; the text is what the key types, for a key press.
  bool Key(std::uint8_t vk, bool down, KeyText text = {}, bool shortcut = false);
  // The same key sent by another program (a remapping tool, the on-screen
  // keyboard, another expander).
  bool Injected(std::uint8_t vk, bool down, KeyText text = {});
  // The system drops the hook without a word (after a sleep, say).
  void Drop() { installed = false; }
  void Click();
  // Delivers the messages posted so far.
  void DeliverPosted();

  bool installed = false;
  bool refuse = false;
  int posted = 0;
  std::set<WindowHandle> passwordFields;
  bool focusIsPassword = false;  // what accessibility says of the focused element
  std::set<WindowHandle> ownWindows;  // foreground windows of the program itself
  bool shiftHeld = false;
  std::u32string passed;  // the characters of the key presses that were let through
  std::uint32_t nowMs = 0;  // the stamp of the next key events

 private:
  EventLog& log_;
  FakeInput& input_;
  KeyboardHookSink* sink_ = nullptr;
  bool injecting_ = false;
};

// What a character is typed with on the fake layout: its key, and the key
// text. Latin letters, digits and ASCII punctuation have their US keys;
// every other character a key of its own (0xE8), as if a layout had it.
std::uint8_t FakeKeyOf(char32_t character);
KeyText CharacterText(char32_t character);

// Every fake wired together, with one log.
struct FakePlatform {
  EventLog log;
  FakeMainWindow window{log};
  FakeTray tray{log};
  FakeMenus menus{log};
  FakeTimers timers{log};
  FakeFiles files{log};
  FakeRegistry registry{log};
  FakeDialogs dialogs{log};
  PugiXmlReader xml;  // the real reader serves the tests
  FakeHotkey hotkey{log};
  FakeInput input{log};
  FakeClipboard clipboard{log};
  FakeClock clock;
  FakeKeyboardHook keyboardHook{log, input};
  FakeSharedFolder sharedFolder;
  Platform ports();
};

}  // namespace qs::test
