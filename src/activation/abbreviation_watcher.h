// Typed abbreviations: the keyboard hook's listener. It follows the word
// being typed in any program; when an abbreviation typed as a whole word is
// ended by Space, Tab or Enter, it keeps that key from the program, and the
// expansion starts from a posted message, outside the hook.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "activation/abbreviation_index.h"
#include "expansion/program_list.h"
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

// How many key presses, and for how long, the hook holds after a match at
// most: past either, the program's thread is not answering, and the user's
// keyboard must not wait for it.
inline constexpr std::size_t kMaxHeldKeys = 32;
inline constexpr std::uint32_t kMaxHoldMs = 1000;

class AbbreviationWatcher final : public KeyboardHookSink, public HeldKeysPort {
 public:
  using Handler = std::function<void(TypedAbbreviation)>;
  // The file name of the program that owns a window (UTF-8, empty when
  // the system does not tell); asked inside the hook, so it must be quick.
  using ExecutableOf = std::function<std::string(WindowHandle)>;

  // `typed` is called from the posted message, once per abbreviation. In a
  // password field it gets an empty text and nothing to erase: only the
  // ending key, kept from the field, goes back to it. Without
  // `executableOf`, no program is told apart.
  AbbreviationWatcher(KeyboardHookPort& hook, Handler typed, ExecutableOf executableOf = {});
  ~AbbreviationWatcher() override;
  AbbreviationWatcher(const AbbreviationWatcher&) = delete;
  AbbreviationWatcher& operator=(const AbbreviationWatcher&) = delete;

  // Watches the model's abbreviations: the hook is installed while there is
  // at least one, and removed when there is none. A hook the system has
  // dropped is installed again. None expands in the programs of the
  // model's Options::noAbbreviationsIn.
  void Watch(const EntryModel& model);
  // Removes the hook (the settings window is open, or the program ends).
  void Stop();
  // The hook is in place now, as the system has it.
  bool hooked() const { return hooked_ && hook_.Installed(); }
  // The program's own injected key events the hook has let through.
  std::uint64_t injectedKeysSeen() const { return injectedKeysSeen_.load(); }
  // While a run is armed or typing, an ending key is let through and
  // nothing is matched: the erase would go out later, wherever the run has
  // left the caret by then.
  void SetRunUnderWay(bool underWay);

  // HeldKeysPort: taken on the program's thread once the run has typed its
  // ending key, or its match was dropped. What they type is followed as
  // the word from there.
  bool HoldIntact() override;
  std::vector<HookedKey> TakeHeldKeys() override;

  // KeyboardHookSink
  bool OnKey(const HookedKey& key) override;
  void OnMouseButton() override;
  void OnPosted() override;

 private:
  struct Found {
    // The index the text lives in: a reload meanwhile does not free it.
    std::shared_ptr<const AbbreviationIndex> index;
    const std::string* text;
    AbbreviationEdges edges;
    TypingTarget target;
  };
  enum class Hold : std::uint8_t {
    None,
    Holding,  // every key press since the match is in held_
    Broken,   // ended early: later keys went through as they came
  };
  bool Track(const HookedKey& key, bool replayed);
  bool HoldKey(const HookedKey& key);
  bool OnEndingKey(const HookedKey& key, EndingKey ending);
  void OnTypedCharacters(const KeyText& text);
  bool InExcludedProgram(WindowHandle window);

  KeyboardHookPort& hook_;
  Handler typed_;
  ExecutableOf executableOf_;
  bool hooked_ = false;  // the program's thread only
  std::atomic<std::uint64_t> injectedKeysSeen_{0};

  // The hook's thread and the program's share the rest.
  std::mutex mutex_;
  std::shared_ptr<const AbbreviationIndex> index_;
  ProgramList excluded_;
  // The verdict on the last window a match was found in: a program's name
  // is asked once per window, not at every abbreviation typed there.
  WindowHandle verdictWindow_ = 0;
  bool verdictExcluded_ = false;
  TypedWord word_;
  bool runUnderWay_ = false;
  // Where the last key went: a key that goes elsewhere starts afresh.
  WindowHandle window_ = 0;
  WindowHandle focus_ = 0;
  // The ending key kept from the program: its repeats and its release are
  // kept too.
  std::optional<std::uint8_t> swallowing_;
  // Found in the hook, waiting for the posted message.
  std::deque<Found> found_;
  // The user's key presses since the match, in order: a fixed buffer, as
  // nothing is allocated inside the hook.
  Hold hold_ = Hold::None;
  std::uint32_t holdStartMs_ = 0;
  std::size_t heldSinceMatch_ = 0;
  bool taking_ = false;  // the program has begun to take the held keys
  std::array<HookedKey, kMaxHeldKeys> held_{};
  std::size_t heldCount_ = 0;
};

}  // namespace qs
