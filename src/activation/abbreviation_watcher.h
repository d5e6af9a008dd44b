// Typed abbreviations: the keyboard hook's listener. It follows the word
// being typed in any program; when an abbreviation typed as a whole word is
// ended by Space, Tab or Enter, it keeps that key from the program, and the
// expansion starts from a posted message, outside the hook.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "activation/abbreviation_index.h"
#include "activation/typed_word.h"
#include "expansion/abbreviation_run.h"
#include "model/entry_model.h"
#include "platform/keyboard_hook.h"

namespace qs {

// An abbreviation the user typed, and where.
struct TypedAbbreviation {
  std::string text;  // the entry's inserted text, stored and trimmed
  AbbreviationEdges edges;
  TypingTarget target;
};

class AbbreviationWatcher final : public KeyboardHookSink {
 public:
  using Handler = std::function<void(TypedAbbreviation)>;

  // `typed` is called from the posted message, once per abbreviation.
  AbbreviationWatcher(KeyboardHookPort& hook, Handler typed);
  ~AbbreviationWatcher() override;
  AbbreviationWatcher(const AbbreviationWatcher&) = delete;
  AbbreviationWatcher& operator=(const AbbreviationWatcher&) = delete;

  // Watches the model's abbreviations: the hook is installed while there is
  // at least one, and removed when there is none.
  void Watch(const EntryModel& model);
  // Removes the hook (the settings window is open, or the program ends).
  void Stop();
  bool hooked() const { return hooked_; }
  // The injected key events the hook has let through (ours among them).
  std::uint64_t injectedKeysSeen() const { return injectedKeysSeen_; }

  // KeyboardHookSink
  bool OnKey(const HookedKey& key) override;
  void OnMouseButton() override;
  void OnPosted() override;

 private:
  bool OnEndingKey(const HookedKey& key, EndingKey ending);
  void OnTypedCharacters(const KeyText& text);

  KeyboardHookPort& hook_;
  Handler typed_;
  AbbreviationIndex index_;
  TypedWord word_;
  bool hooked_ = false;
  std::uint64_t injectedKeysSeen_ = 0;
  // Where the last key went: a key that goes elsewhere starts afresh.
  WindowHandle window_ = 0;
  WindowHandle focus_ = 0;
  // The ending key kept from the program: its repeats and its release are
  // kept too.
  std::optional<std::uint8_t> swallowing_;
  // Found in the hook, waiting for the posted message.
  std::deque<TypedAbbreviation> found_;
};

}  // namespace qs
