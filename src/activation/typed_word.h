// The word being typed, as the keyboard hook sees it: the characters typed
// since the last space, Tab, Enter or reset, held in memory only, at most
// 30 of them. An abbreviation counts only as a whole word: typed right
// after a space, Tab, Enter or punctuation, or with nothing typed before
// it since the word was reset.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qs {

// Punctuation and other characters that end a word where they are typed
// (the space-like ones included); letters and digits of any script do not.
bool EndsWord(char32_t character);

class TypedWord {
 public:
  static constexpr std::size_t kCapacity = 30;

  // Nothing typed, and what comes next starts a word: after the focus
  // moved, a mouse button, a navigation key, a space, Tab or Enter.
  void Reset();
  // Nothing typed, and what comes next is not known to start a word: after
  // a dead key (its character joins the next one) or a shortcut that may
  // have changed the text.
  void Break();
  // One typed character; past 30 the oldest goes.
  void Type(char32_t character);
  // Takes the last character back. With none left, the key erased one we
  // never saw, so what is typed next may continue an older word.
  void Backspace();

  std::u32string_view text() const { return {characters_.data(), size_}; }

  // Calls found(suffix) for each end of the word that is a whole word of
  // two characters or more, longest first, until found returns true.
  template <typename F>
  bool FindWholeWordSuffix(F&& found) const {
    if (size_ < 2) return false;
    for (std::uint32_t starts = wordStarts_ & ((std::uint32_t{1} << (size_ - 1)) - 1); starts != 0;
         starts &= starts - 1) {
      if (found(text().substr(static_cast<std::size_t>(std::countr_zero(starts))))) return true;
    }
    return false;
  }

 private:
  void MarkWordStart(std::size_t position, bool starts);

  std::array<char32_t, kCapacity> characters_{};
  std::size_t size_ = 0;
  // Bit i: a whole word may start at character i (the start of the word,
  // or right after a character that ends one). Kept as the characters are
  // typed, so that the ending key looks only where words start.
  std::uint32_t wordStarts_ = 1;
};

}  // namespace qs
