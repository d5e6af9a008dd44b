#include "activation/abbreviation_watcher.h"

#include <array>
#include <utility>

#include "platform/key_codes.h"

namespace qs {

namespace {

enum class KeyRole : std::uint8_t {
  Typing,      // whatever the key types in the window's layout, if anything
  Modifier,    // Shift, Ctrl, Alt, Windows, the lock keys: nothing by themselves
  Navigation,  // the caret moves, or the text changes where we cannot see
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
  roles[kVkBack] = KeyRole::Backspace;
  roles[kVkSpace] = KeyRole::Space;
  roles[kVkTab] = KeyRole::Tab;
  roles[kVkReturn] = KeyRole::Enter;
  return roles;
}();

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

AbbreviationWatcher::AbbreviationWatcher(KeyboardHookPort& hook, Handler typed)
    : hook_(hook), typed_(std::move(typed)) {}

AbbreviationWatcher::~AbbreviationWatcher() { Stop(); }

void AbbreviationWatcher::Watch(const EntryModel& model) {
  index_.Rebuild(model);
  word_.Reset();
  if (index_.empty()) {
    Stop();
  } else if (!hooked_) {
    hooked_ = hook_.Install(*this);
  }
}

void AbbreviationWatcher::Stop() {
  if (hooked_) hook_.Remove();
  hooked_ = false;
  swallowing_.reset();
}

// Keys are taken as they go down; a release matters only for the ending key
// kept from the program.
bool AbbreviationWatcher::OnKey(const HookedKey& key) {
  if (key.injected) {
    ++injectedKeysSeen_;
    return false;
  }
  if (swallowing_ && key.vk == *swallowing_) {
    if (!key.down) swallowing_.reset();
    return true;
  }
  if (!key.down) return false;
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
  switch (role) {
    case KeyRole::Modifier:
      return false;
    case KeyRole::Navigation:
      word_.Reset();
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
      if (!key.shortcut && !(key.shift && role != KeyRole::Space)) {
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
// is expanded into a password field, which is asked about only now, on a
// match.
bool AbbreviationWatcher::OnEndingKey(const HookedKey& key, EndingKey ending) {
  const std::string* text = nullptr;
  std::size_t length = 0;
  word_.FindWholeWordSuffix([&](std::u32string_view suffix) {
    text = index_.Find(suffix);
    length = suffix.size();
    return text != nullptr;
  });
  if (!text || hook_.IsPasswordField(key.focus != 0 ? key.focus : key.window)) return false;

  found_.push_back({*text,
                    {length, ending},
                    {key.window, key.thread, key.focus != 0 ? key.focus : key.window}});
  swallowing_ = key.vk;
  word_.Reset();
  hook_.PostToSelf();
  return true;
}

void AbbreviationWatcher::OnMouseButton() { word_.Reset(); }

// One at a time, taken off the queue before the handler runs: a handler
// that types pumps messages, and a match found meanwhile posts its own.
void AbbreviationWatcher::OnPosted() {
  while (!found_.empty()) {
    TypedAbbreviation next = std::move(found_.front());
    found_.pop_front();
    if (typed_) typed_(std::move(next));
  }
}

}  // namespace qs
