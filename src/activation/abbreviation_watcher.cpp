#include "activation/abbreviation_watcher.h"

#include <array>
#include <utility>

#include "platform/key_codes.h"

namespace qs {

namespace {

constexpr std::uint8_t kVkApps = 0x5D;  // the context-menu key

enum class KeyRole : std::uint8_t {
  Typing,      // whatever the key types in the window's layout, if anything
  Modifier,    // Shift, Ctrl, Alt, Windows, the lock keys: nothing by themselves
  Navigation,  // the caret moves: what is typed next starts a word
  Unseen,      // the text changes by what we cannot see (Shift+Insert, the menu key)
  Backspace,
  Space,
  Tab,
  Enter,
};

constexpr std::array<KeyRole, 256> kRoles = [] {
  std::array<KeyRole, 256> roles{};
  for (const std::uint8_t vk : {kVkShift, kVkControl, kVkMenu, kVkCapital, kVkLeftWin,
                                kVkRightWin, kVkNumLock, kVkScroll}) {
    roles[vk] = KeyRole::Modifier;
  }
  for (int vk = kVkLeftShift; vk <= kVkRightMenu; ++vk) roles[vk] = KeyRole::Modifier;
  for (const std::uint8_t vk : {kVkLeft, kVkUp, kVkRight, kVkDown, kVkHome, kVkEnd, kVkPrior,
                                kVkNext, kVkEscape, kVkDelete}) {
    roles[vk] = KeyRole::Navigation;
  }
  roles[kVkInsert] = KeyRole::Unseen;
  roles[kVkApps] = KeyRole::Unseen;
  roles[kVkBack] = KeyRole::Backspace;
  roles[kVkSpace] = KeyRole::Space;
  roles[kVkTab] = KeyRole::Tab;
  roles[kVkReturn] = KeyRole::Enter;
  return roles;
}();

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }


}  // namespace

AbbreviationWatcher::AbbreviationWatcher(KeyboardHookPort& hook, Handler typed,
                                         ExecutableOf executableOf)
    : hook_(hook),
      typed_(std::move(typed)),
      executableOf_(std::move(executableOf)),
      index_(std::make_shared<AbbreviationIndex>()) {}

AbbreviationWatcher::~AbbreviationWatcher() { Stop(); }

// The index is built here, on the program's thread, and swapped in under
// the lock: the hook waits for a pointer's exchange, never for a rebuild.
void AbbreviationWatcher::Watch(const EntryModel& model) {
  auto built = std::make_shared<AbbreviationIndex>();
  built->Rebuild(model);
  const bool none = built->empty();
  std::shared_ptr<const AbbreviationIndex> index = std::move(built);
  ProgramList excluded(model.options().noAbbreviationsIn);
  {
    const std::lock_guard lock(mutex_);
    index_.swap(index);
    std::swap(excluded_, excluded);
    verdictWindow_ = 0;
    word_.Reset();
  }
  if (none) {
    Stop();
  } else if (!hooked()) {
    if (hooked_) hook_.Remove();  // dropped by the system: a fresh start
    hooked_ = hook_.Install(*this);
  }
}

// The hook is removed before the lock is taken: its thread may be waiting
// for the lock in OnKey, and the removal waits for that thread.
void AbbreviationWatcher::Stop() {
  if (hooked_) hook_.Remove();
  hooked_ = false;
  const std::lock_guard lock(mutex_);
  swallowing_.reset();
}

// The user's keys during a run land among its characters, which pass no
// hook: nothing typed then is part of a word. What comes after the run
// starts one, as after a pick from the menu.
void AbbreviationWatcher::SetRunUnderWay(bool underWay) {
  const std::lock_guard lock(mutex_);
  runUnderWay_ = underWay;
  if (underWay) {
    word_.Break();
  } else {
    word_.Reset();
  }
}

// Keys are taken as they go down; a release matters only for the ending key
// kept from the program. The releases of held keys pass: a key up without
// its key down does nothing, and the held press is typed whole later.
bool AbbreviationWatcher::OnKey(const HookedKey& key) {
  // Ours pass, counted, and are none of the user's typing.
  if (key.ours) {
    injectedKeysSeen_.fetch_add(1);
    return false;
  }
  const std::lock_guard lock(mutex_);
  if (swallowing_ && key.vk == *swallowing_) {
    if (!key.down) swallowing_.reset();
    return true;
  }
  if (!key.down) return false;
  if (hold_ == Hold::Holding && HoldKey(key)) return true;
  return Track(key, false);
}

// Kept for the program to type once the run is done. A key that could not
// be typed again as it was (a shortcut, a key with Shift that types no
// character, a dead key) ends the hold, as the bounds do: from there keys
// go through as they come, and a run that has not erased yet leaves the
// abbreviation as it stands. Modifiers pass: the system's state of them
// stays true. Under the lock.
bool AbbreviationWatcher::HoldKey(const HookedKey& key) {
  if (key.ownProgram || kRoles[key.vk] == KeyRole::Modifier) return false;
  const bool typesText = key.text.kind == KeyText::Kind::Characters && key.text.count > 0 &&
                         !IsControl(key.text.characters[0]);
  const bool replayable = !key.shortcut && key.text.kind != KeyText::Kind::DeadKey &&
                          (typesText || !key.shift);
  if (!replayable || heldSinceMatch_ >= kMaxHeldKeys || heldCount_ >= held_.size() ||
      key.timeMs - holdStartMs_ > kMaxHoldMs) {
    hold_ = Hold::Broken;
    return false;
  }
  held_[heldCount_++] = key;
  ++heldSinceMatch_;
  return true;
}

// The word as the key changes it; a replayed key (a held one, typed by the
// program) is followed but matches nothing. Under the lock.
bool AbbreviationWatcher::Track(const HookedKey& key, bool replayed) {
  // What is typed into the program's own search window is a query, not text
  // to expand.
  if (key.ownProgram) {
    word_.Reset();
    return false;
  }
  if (key.window != window_ || key.focus != focus_) {
    window_ = key.window;
    focus_ = key.focus;
    word_.Reset();
  }

  const KeyRole role = kRoles[key.vk];
  if (role == KeyRole::Modifier) return false;
  // Held keys still waiting to be typed go before anything typed now.
  if (runUnderWay_ || (!replayed && hold_ != Hold::None)) {
    word_.Break();
    return false;
  }
  switch (role) {
    case KeyRole::Modifier:
      return false;
    case KeyRole::Navigation:
      word_.Reset();
      return false;
    case KeyRole::Unseen:
      word_.Break();
      return false;
    case KeyRole::Backspace:
      // Ctrl+Backspace takes a whole word back.
      if (key.shortcut) {
        word_.Break();
      } else {
        word_.Backspace();
      }
      return false;
    case KeyRole::Space:
    case KeyRole::Tab:
    case KeyRole::Enter:
      // With Ctrl, Alt or Windows it is a command (Alt+Tab, Ctrl+Enter),
      // and Shift+Enter (a line break in a chat) and Shift+Tab are not the
      // Enter and Tab that would be typed after the text; each stands
      // between words all the same.
      if (!replayed && !key.shortcut && !(key.shift && role != KeyRole::Space)) {
        const EndingKey ending = role == KeyRole::Space ? EndingKey::Space
                                 : role == KeyRole::Tab ? EndingKey::Tab
                                                        : EndingKey::Enter;
        if (OnEndingKey(key, ending)) return true;
      }
      word_.Reset();
      return false;
    case KeyRole::Typing:
      break;
  }
  // Ctrl+V, Ctrl+Z and their kind change the text out of our sight.
  if (key.shortcut) {
    word_.Break();
  } else {
    OnTypedCharacters(key.text);
  }
  return false;
}

bool AbbreviationWatcher::HoldIntact() {
  const std::lock_guard lock(mutex_);
  return hold_ != Hold::Broken;
}

// The word goes on from the held keys, as if they had just been typed; a
// hold with nothing left in it is over.
std::vector<HookedKey> AbbreviationWatcher::TakeHeldKeys() {
  const std::lock_guard lock(mutex_);
  std::vector<HookedKey> keys(held_.begin(), held_.begin() + static_cast<long>(heldCount_));
  heldCount_ = 0;
  // The run has typed the ending key: a word starts there. After a hold
  // that ended early, keys went through before it.
  if (!taking_) {
    taking_ = true;
    if (hold_ == Hold::Broken) {
      word_.Break();
    } else {
      word_.Reset();
    }
  }
  if (keys.empty()) {
    hold_ = Hold::None;
    return keys;
  }
  for (const HookedKey& key : keys) Track(key, true);
  return keys;
}

void AbbreviationWatcher::OnTypedCharacters(const KeyText& text) {
  switch (text.kind) {
    case KeyText::Kind::None:
      return;  // function keys, Insert and the like type nothing
    case KeyText::Kind::DeadKey:
      word_.Break();
      return;
    case KeyText::Kind::Characters:
      break;
  }
  for (std::uint8_t i = 0; i < text.count && i < text.characters.size(); ++i) {
    const char32_t c = text.characters[i];
    if (IsControl(c)) {
      word_.Break();
    } else {
      word_.Type(c);
    }
  }
}

// The longest whole word at the end that is an abbreviation wins. Nothing
// is expanded into a classic password field, which is asked about only now,
// on a match; other kinds are asked about outside the hook. Nor in a
// program on the user's list: decided here too, so that its ending key
// reaches it untouched, neither held nor sent again (a game or a remote
// desktop may take a key sent by a program otherwise than the user's).
// Called under the lock.
bool AbbreviationWatcher::OnEndingKey(const HookedKey& key, EndingKey ending) {
  const std::string* text = nullptr;
  std::size_t length = 0;
  word_.FindWholeWordSuffix([&](std::u32string_view suffix) {
    text = index_->Find(suffix);
    length = suffix.size();
    return text != nullptr;
  });
  const WindowHandle focus = key.focus != 0 ? key.focus : key.window;
  if (!text || InExcludedProgram(key.window) || hook_.IsPasswordField(focus)) return false;

  found_.push_back({index_, text, {length, ending}, {key.window, key.thread, focus}});
  swallowing_ = key.vk;
  hold_ = Hold::Holding;
  holdStartMs_ = key.timeMs;
  heldSinceMatch_ = 0;
  taking_ = false;
  // Nothing typed from here on is matched until the held keys are typed:
  // a second abbreviation in the gap is text like any other.
  word_.Break();
  hook_.PostToSelf();
  return true;
}

// Asked on a match only, and only while the list holds a name: the
// program's name is one query to the system (no message to the program),
// and its answer is kept for the window. Under the lock.
bool AbbreviationWatcher::InExcludedProgram(WindowHandle window) {
  if (excluded_.empty() || !executableOf_) return false;
  if (window == 0 || window != verdictWindow_) {
    verdictExcluded_ = excluded_.Contains(executableOf_(window));
    verdictWindow_ = window;
  }
  return verdictExcluded_;
}

void AbbreviationWatcher::OnMouseButton() {
  const std::lock_guard lock(mutex_);
  word_.Reset();
}

// One at a time, taken off the queue before the handler runs: a handler
// that types pumps messages, and a match found meanwhile posts its own.
// A password field of any kind gets back only the ending key it was denied.
void AbbreviationWatcher::OnPosted() {
  for (;;) {
    std::optional<Found> next;
    {
      const std::lock_guard lock(mutex_);
      if (found_.empty()) return;
      next = std::move(found_.front());
      found_.pop_front();
    }
    TypedAbbreviation typed{*next->text, next->edges, next->target};
    next.reset();
    if (hook_.FocusedElementIsPassword()) {
      typed.text.clear();
      typed.edges.erase = 0;
    }
    if (typed_) typed_(std::move(typed));
  }
}

}  // namespace qs
