#include "fakes/fake_platform.h"

#include <algorithm>
#include <cstdio>

#include "model/cp1251.h"

namespace qs::test {

std::string Hex(unsigned value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%02X", value);
  return buf;
}

namespace {
std::string U(std::string_view cp1251) { return Cp1251ToUtf8(cp1251); }
std::string Point(ScreenPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
}  // namespace

void FakeMainWindow::ShowMainWindow() {
  visible = true;
  log_.push_back("Show");
}
void FakeMainWindow::HideMainWindow() {
  visible = false;
  log_.push_back("Hide");
}
void FakeMainWindow::SetCaption(std::string_view cp1251) {
  caption = std::string(cp1251);
  log_.push_back("Caption " + U(cp1251));
}
void FakeMainWindow::FocusSaveButton() { log_.push_back("FocusSave"); }
void FakeMainWindow::RequestClose() {
  ++closeRequests;
  log_.push_back("Close");
}
void FakeMainWindow::RepaintControls() { log_.push_back("Repaint"); }

void FakeTray::ShowIcon(std::string_view h) {
  iconShown = true;
  hint = std::string(h);
  log_.push_back("TrayIcon " + U(h));
}
void FakeTray::SetHint(std::string_view h) {
  hint = std::string(h);
  log_.push_back("Hint " + U(h));
}
void FakeTray::ShowBalloon(std::string_view text) {
  balloons.emplace_back(text);
  log_.push_back("Balloon " + U(text));
}
void FakeTray::SetGreyed(bool g) {
  greyed = g;
  log_.push_back(g ? "TrayGreyed" : "TrayColoured");
}
TrayCommand FakeTray::TrackTrayMenu(ScreenPoint at, bool showClearHistory,
                                    bool abbreviationsPaused) {
  lastMenuHadClearHistory = showClearHistory;
  log_.push_back("TrayMenu " + Point(at) + (showClearHistory ? " N6" : "") +
                 (abbreviationsPaused ? " Resume" : ""));
  return nextChoice;
}

std::optional<int> FakeMenus::TrackPopup(const MenuItem& root, unsigned long long,
                                         ScreenPoint at) {
  lastShown = root;
  log_.push_back("Menu " + Point(at));
  auto choice = nextChoice;
  nextChoice.reset();
  return choice;
}

void FakeTimers::SetTimerEnabled(TimerId id, bool enabled) {
  if (enabled) {
    enabled_.insert(id);
  } else {
    enabled_.erase(id);
  }
  log_.push_back("Timer" + std::to_string(static_cast<int>(id)) + (enabled ? " on" : " off"));
}

PathKind FakeFiles::KindOf(const std::string& path) const {
  if (unknown.count(path)) return PathKind::Unknown;
  if (folders.count(path)) return PathKind::Folder;
  if (!files.count(path)) return PathKind::Missing;
  return readOnly.count(path) ? PathKind::ReadOnlyFile : PathKind::File;
}
std::vector<FolderFile> FakeFiles::ListFiles(const std::string& in) const {
  std::vector<FolderFile> listed;
  for (const auto& [path, bytes] : files) {
    if (path.size() <= in.size() || path.compare(0, in.size(), in) != 0) continue;
    const std::string name = path.substr(in.size());
    if (name.find('\\') != std::string::npos) continue;  // in a subfolder
    const auto time = lastWrite.find(path);
    listed.push_back({name, time == lastWrite.end() ? 0 : time->second, bytes.size()});
  }
  return listed;
}
FileContents FakeFiles::ReadAll(const std::string& path) const {
  auto it = files.find(path);
  if (failReads || it == files.end()) return {false, {}, "cannot open"};
  FileContents read{true, it->second, {}};
  if (afterRead) afterRead(path);
  return read;
}
FileResult FakeFiles::ReplaceAtomically(const std::string& path, std::string_view bytes) {
  if (failWrites || readOnly.count(path) || folders.count(path)) {
    log_.push_back("ReplaceFailed " + path);
    return {false, "access denied"};
  }
  files[path] = std::string(bytes);
  lastWrite[path] = ++writeClock_;
  log_.push_back("Replace " + path);
  return {true, {}};
}
FileResult FakeFiles::CopyFile(const std::string& from, const std::string& to) {
  auto it = files.find(from);
  if (failWrites || it == files.end() || readOnly.count(to) || folders.count(to)) {
    return {false, "cannot copy"};
  }
  files[to] = it->second;
  lastWrite[to] = ++writeClock_;
  log_.push_back("Copy " + from + " -> " + to);
  return {true, {}};
}
// As on Windows, a read-only file refuses to go.
FileResult FakeFiles::Remove(const std::string& path) {
  if (!files.count(path) || readOnly.count(path)) return {false, "cannot delete"};
  files.erase(path);
  lastWrite.erase(path);
  log_.push_back("Remove " + path);
  return {true, {}};
}

FileResult FakeFiles::CreateFolder(const std::string& path) {
  if (failWrites) return {false, "cannot create the folder"};
  if (folders.insert(path).second) log_.push_back("Folder " + path);
  return {true, {}};
}

bool FakeRegistry::WriteString(std::string_view keyPath, std::string_view name,
                               std::string_view value) {
  if (failWrites) return false;
  values[std::string(keyPath) + "\\" + std::string(name)] = std::string(value);
  log_.push_back("RegWrite " + std::string(name) + "=" + std::string(value));
  return true;
}
bool FakeRegistry::ValueExists(std::string_view keyPath, std::string_view name) {
  return values.count(std::string(keyPath) + "\\" + std::string(name)) != 0;
}
bool FakeRegistry::DeleteValue(std::string_view keyPath, std::string_view name) {
  log_.push_back("RegDelete " + std::string(name));
  return values.erase(std::string(keyPath) + "\\" + std::string(name)) != 0;
}

void FakeDialogs::ShowMessage(std::string_view text) {
  messages.emplace_back(text);
  log_.push_back("Message " + U(text));
}
void FakeDialogs::ShowError(std::string_view text) {
  messages.emplace_back(text);
  log_.push_back("Error " + U(text));
}
bool FakeDialogs::Confirm(std::string_view text, std::string_view caption) {
  log_.push_back("Confirm " + U(caption) + ": " + U(text));
  if (confirmAnswers.empty()) return true;
  const bool answer = confirmAnswers.front();
  confirmAnswers.pop_front();
  return answer;
}
std::optional<std::string> FakeInputBox::AskText(std::string_view caption,
                                                 std::string_view prompt,
                                                 std::string_view initial) {
  log_.push_back("Input " + std::string(caption) + " / " + std::string(prompt) + " / " +
                 std::string(initial));
  if (answers.empty()) return std::nullopt;
  auto answer = answers.front();
  answers.pop_front();
  return answer;
}

bool FakeHotkey::Register(int id, unsigned mask, unsigned vk) {
  const bool refused = refuse || taken.count({mask, vk}) != 0;
  log_.push_back("Register " + std::to_string(id) + " mask " + std::to_string(mask) + " vk " +
                 Hex(vk) + (refused ? " refused" : ""));
  if (refused) return false;
  registered[id] = {mask, vk};
  return true;
}
void FakeHotkey::Unregister(int id) {
  registered.erase(id);
  log_.push_back("Unregister " + std::to_string(id));
}
std::string FakeHotkey::KeyName(unsigned vk) {
  auto it = keyNames.find(vk);
  return it == keyNames.end() ? std::string() : it->second;
}

WindowHandle FakeInput::ForegroundWindow() { return foreground; }
ThreadId FakeInput::WindowThread(WindowHandle window) {
  auto it = threads.find(window);
  return it == threads.end() ? 0 : it->second;
}
std::optional<WindowHandle> FakeInput::FocusWindowOf(ThreadId thread) {
  auto it = focusOfThread.find(thread);
  if (it == focusOfThread.end()) return std::nullopt;
  return it->second;
}
bool FakeInput::SetForegroundWindow(WindowHandle window) {
  foreground = window;
  log_.push_back("Foreground " + Hex(static_cast<unsigned>(window)));
  return true;
}
namespace {

const char* ResultName(PostResult result) {
  static const char* const kNames[] = {"", " access-denied", " queue-full", " failed"};
  return kNames[static_cast<int>(result)];
}

// What a target shows of one UTF-16 unit; surrogates, which are half a
// character each, by their value.
void AppendUnit(std::string& out, char16_t unit) {
  if (unit >= 0xD800 && unit <= 0xDFFF) {
    out += "<" + Hex(unit) + ">";
  } else {
    AppendUtf8(out, unit);
  }
}

void AppendUnits(std::string& out, std::u16string_view units) {
  for (const char16_t unit : units) AppendUnit(out, unit);
}

}  // namespace

PostResult FakeInput::PostChar(WindowHandle window, char16_t unit) {
  PostResult result = PostResult::Ok;
  if (closed.count(window) != 0) {
    result = PostResult::Failed;
  } else if (!postResults.empty()) {
    result = postResults.front();
    postResults.pop_front();
  }
  log_.push_back("Char " + Hex(static_cast<unsigned>(window)) + " " + Hex(unit) +
                 ResultName(result));
  if (result == PostResult::Ok && slowTarget) {
    posted_.push_back(unit);
  } else if (result == PostResult::Ok) {
    AppendUnit(handled, unit);
  }
  return result;
}
PostResult FakeInput::ProbePost(WindowHandle window) {
  const PostResult result = closed.count(window) != 0 ? PostResult::Failed : probeResult;
  log_.push_back("Probe " + Hex(static_cast<unsigned>(window)) + ResultName(result));
  return result;
}
void FakeInput::KeyEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) {
  log_.push_back("Key " + Hex(vk) + " scan " + Hex(scan) + " flags " + std::to_string(flags));
  const bool down = (flags & kKeyUp) == 0;
  if (onKeyEvent) onKeyEvent(vk, down);
  QueueKey({WindowThread(foreground), vk, down});
}
// Keyboard input reaches the target in its order, characters and keys alike.
std::size_t FakeInput::SendKeyboard(std::span<const KeyboardEvent> events) {
  std::size_t taken = events.size();
  if (!inputTaken.empty()) {
    taken = std::min(taken, inputTaken.front());
    inputTaken.pop_front();
  }
  log_.push_back("Input " + std::to_string(events.size()) +
                 (taken < events.size() ? " took " + std::to_string(taken) : ""));
  for (const KeyboardEvent& e : events.first(taken)) {
    const bool down = (e.flags & kKeyUp) == 0;
    const bool unicode = (e.flags & kKeyUnicode) != 0;
    if (onKeyEvent) onKeyEvent(unicode ? 0xE7 : static_cast<std::uint8_t>(e.vk), down);  // VK_PACKET
    log_.push_back(unicode ? "Unicode " + Hex(e.scan) + (down ? " down" : " up")
                           : "Key " + Hex(e.vk) + " scan " + Hex(e.scan) + " flags " +
                                 std::to_string(e.flags));
    QueueKey({WindowThread(foreground), static_cast<std::uint8_t>(e.vk), down,
              unicode ? static_cast<char16_t>(e.scan) : u'\0'});
  }
  return taken;
}
void FakeInput::QueueKey(QueuedKey key) {
  if (slowTarget) {
    input_.push_back(key);
  } else {
    HandleKey(key);
  }
}
void FakeInput::HandleKey(const QueuedKey& key) {
  if (!key.down) return;
  if (key.unit != 0) {
    AppendUnit(handled, key.unit);
  } else {
    HandlePress(key.thread, key.vk);
  }
}
void FakeInput::HandlePress(ThreadId thread, std::uint8_t vk) {
  handled += "{" + Hex(vk) + "}";
  auto it = focusAfterKey.find(vk);
  if (it != focusAfterKey.end()) focusOfThread[thread] = it->second;
}
bool FakeInput::HandleOne() {
  if (!posted_.empty()) {
    AppendUnit(handled, posted_.front());
    posted_.pop_front();
    return true;
  }
  if (input_.empty()) return false;
  HandleKey(input_.front());
  input_.pop_front();
  return true;
}
void FakeInput::HandleQueued() {
  while (HandleOne()) {
  }
}
bool FakeInput::RoundTrip(WindowHandle, int) {
  ++roundTrips;
  if (!targetAnswers) return false;
  if (idleRoundTrips > 0) {
    --idleRoundTrips;
  } else {
    HandleOne();
  }
  return true;
}
void FakeInput::RequestRepaint(WindowHandle window) {
  repaintRequests.push_back(window);
  repaintMarked_.insert(window);
}
bool FakeInput::RepaintPending(WindowHandle window) {
  ++repaintPolls;
  if (!repaintMarked_.count(window)) return false;
  if (repaintsNever || !targetAnswers || HandleOne()) return true;
  repaintMarked_.erase(window);
  return false;
}
// The scan codes of a PC keyboard, for the keys the run asks about.
std::uint8_t FakeInput::ScanCodeOf(std::uint8_t vk) {
  switch (vk) {
    case 0x0D: return 0x1C;
    case 0x10: return 0x2A;
    case 0x11: return 0x1D;
    default: return 0;
  }
}
bool FakeInput::ModifierKeyDown() {
  if (modifierHeldPolls <= 0) return false;
  --modifierHeldPolls;
  return true;
}
std::string FakeInput::WindowClassName(WindowHandle window) {
  auto it = classNames.find(window);
  return it == classNames.end() ? std::string() : it->second;
}
bool FakeInput::OtherProgramInFront(WindowHandle) {
  if (otherInFront.empty()) return otherInFrontAfter;
  const bool other = otherInFront.front();
  otherInFront.pop_front();
  return other;
}

std::string FakeInput::ExecutableName(WindowHandle window) {
  auto it = executables.find(window);
  return it == executables.end() ? std::string() : it->second;
}
char16_t FakeInput::LineBreakUnitFor(WindowHandle focus) {
  auto it = lineBreakUnits.find(focus);
  return it == lineBreakUnits.end() ? u'\r' : it->second;
}
std::optional<SavedClipboard> FakeInput::SaveClipboard() {
  log_.push_back(clipboardUnreadable ? "SaveClipboard failed" : "SaveClipboard");
  if (clipboardUnreadable) return std::nullopt;
  return clipboardFormats;
}
bool FakeInput::OfferPaste(std::u16string_view text) {
  std::string shown;
  for (const char16_t unit : text) AppendUnit(shown, unit);
  if (offerRefusals > 0) {
    --offerRefusals;
    log_.push_back("OfferPaste refused");
    return false;
  }
  log_.push_back("OfferPaste " + shown);
  offered = std::u16string(text);
  clipboardFormats = {};
  takenPolls_ = 0;
  return true;
}
bool FakeInput::PasteTaken() {
  const bool taken = offered && pasteTakenAfterPolls >= 0 && takenPolls_++ >= pasteTakenAfterPolls;
  log_.push_back(taken ? "PasteTaken yes" : "PasteTaken no");
  if (taken) {
    pasted += *offered;
    AppendUnits(handled, *offered);
    offered.reset();
  }
  return taken;
}
bool FakeInput::RestoreClipboard(const SavedClipboard& saved) {
  if (restoreRefusals > 0) {
    --restoreRefusals;
    log_.push_back("RestoreClipboard refused");
    return false;
  }
  log_.push_back("RestoreClipboard " + std::to_string(saved.formats.size()));
  offered.reset();
  clipboardFormats = saved;
  return true;
}
int FakeInput::Pause(int milliseconds) {
  const int waited =
      timerStepMs > 0 ? (milliseconds + timerStepMs - 1) / timerStepMs * timerStepMs : milliseconds;
  pausedMs += waited;
  log_.push_back("Pause " + std::to_string(milliseconds));
  RunWaitingMessages();
  return waited;
}
void FakeInput::ProcessMessages() {
  if (logProcessMessages) log_.push_back("Pump");
  RunWaitingMessages();
}
void FakeInput::RunWaitingMessages() {
  if (onProcessMessages) {
    auto hook = std::move(onProcessMessages);  // runs once, like one waiting message
    onProcessMessages = nullptr;
    hook();
  }
}
void FakeInput::ActivateRussianLayout() { log_.push_back("Layout 00000419"); }

void FakeClipboard::Opened() {
  ++openings;
  if (afterOpening) {
    auto change = std::move(afterOpening);
    afterOpening = nullptr;
    change();
  }
}
ClipboardText FakeClipboard::ReadText() {
  ++reads;
  if (busy) return {ClipboardText::Status::Unavailable, {}};
  ClipboardText read = content;
  Opened();
  return read;
}
HistoryClip FakeClipboard::ReadForHistory() {
  ++reads;
  if (busy) return {{ClipboardText::Status::Unavailable, {}}};
  HistoryClip clip{content, isPrivate};
  if (isPrivate) clip.content.text.clear();  // as the system's: a secret is not read
  Opened();
  return clip;
}
void FakeClipboard::SetText(std::string utf8) {
  content = {ClipboardText::Status::Ok, std::move(utf8)};
  ++sequence;
}
void FakeClipboard::SetNoText() {
  content = {ClipboardText::Status::NoText, {}};
  ++sequence;
}

FakeKeyboardHook::FakeKeyboardHook(EventLog& log, FakeInput& input) : log_(log), input_(input) {
  input_.onKeyEvent = [this](std::uint8_t vk, bool down) {
    if (!installed || !sink_) return;
    HookedKey key;
    key.vk = vk;
    key.down = down;
    key.injected = true;
    key.ours = true;
    sink_->OnKey(key);
  };
}
bool FakeKeyboardHook::Install(KeyboardHookSink& sink) {
  log_.push_back(refuse ? "Hook refused" : "Hook on");
  if (refuse) return false;
  installed = true;
  sink_ = &sink;
  return true;
}
void FakeKeyboardHook::Remove() {
  installed = false;
  log_.push_back("Hook off");
}
void FakeKeyboardHook::PostToSelf() {
  ++posted;
  log_.push_back("HookPost");
}
void FakeKeyboardHook::DeliverPosted() {
  for (; posted > 0; --posted) {
    if (sink_) sink_->OnPosted();
  }
}
bool FakeKeyboardHook::Injected(std::uint8_t vk, bool down, KeyText text) {
  injecting_ = true;
  const bool kept = Key(vk, down, text);
  injecting_ = false;
  return kept;
}
bool FakeKeyboardHook::Key(std::uint8_t vk, bool down, KeyText text, bool shortcut) {
  bool kept = false;
  if (installed && sink_) {
    HookedKey key;
    key.vk = vk;
    key.down = down;
    key.injected = injecting_;
    key.shortcut = shortcut;
    key.timeMs = nowMs;
    if (down) {
      key.text = text;
      key.shift = shiftHeld;
      key.window = input_.foreground;
      key.ownProgram = ownWindows.count(key.window) != 0;
      key.thread = input_.WindowThread(key.window);
      key.focus = input_.FocusWindowOf(key.thread).value_or(0);
    }
    kept = sink_->OnKey(key);
  }
  if (!kept && down) passed.append(text.characters.data(), text.count);
  return kept;
}
bool FakeKeyboardHook::Type(std::u32string_view characters) {
  bool kept = false;
  for (const char32_t c : characters) {
    const std::uint8_t vk = FakeKeyOf(c);
    kept = Key(vk, true, CharacterText(c)) || kept;
    kept = Key(vk, false) || kept;
  }
  return kept;
}
void FakeKeyboardHook::Click() {
  if (installed && sink_) sink_->OnMouseButton();
}

std::uint8_t FakeKeyOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return static_cast<std::uint8_t>(c - U'a' + U'A');
  if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return static_cast<std::uint8_t>(c);
  switch (c) {
    case U' ': return 0x20;
    case U'\t': return 0x09;
    case U'\r': return 0x0D;
    case U'\b': return 0x08;
    case U';': return 0xBA;
    case U',': return 0xBC;
    case U'.': return 0xBE;
    case U'/': return 0xBF;
    default: return 0xDF;  // VK_OEM_8
  }
}
KeyText CharacterText(char32_t c) {
  KeyText text;
  text.kind = KeyText::Kind::Characters;
  text.characters[0] = c;
  text.count = 1;
  return text;
}

Platform FakePlatform::ports() {
  return Platform{.window = window,
                  .tray = tray,
                  .menus = menus,
                  .timers = timers,
                  .files = files,
                  .registry = registry,
                  .dialogs = dialogs,
                  .xml = xml,
                  .hotkey = hotkey,
                  .foreground = input,
                  .typing = input,
                  .layout = input,
                  .clipboard = clipboard,
                  .clock = clock,
                  .keyboardHook = keyboardHook,
                  .sharedFolder = sharedFolder};
}

}  // namespace qs::test
