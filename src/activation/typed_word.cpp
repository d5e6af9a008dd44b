#include "activation/typed_word.h"

#include <algorithm>
#include <iterator>

namespace qs {

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Everything at or above U+00A0 that ends a word: spaces, punctuation and
// symbols, so that «адр», “adr” or №адр are whole words, while the letters
// and digits of every script (Cyrillic, Greek, accented Latin…) join.
// Below U+2000 they are the Latin-1 signs (no-break space, « », §, °, ±),
// × and ÷; EndsWord tells those apart without the table.
constexpr Range kWordEnders[] = {
    {0x2000, 0x206F},  // spaces, dashes, quotes, …, ‰
    {0x20A0, 0x20CF},  // currency signs: €, ₽
    {0x2116, 0x2116},  // №
    {0x2122, 0x2122},  // ™
    {0x2190, 0x2BFF},  // arrows, mathematical and technical signs, shapes
    {0x3000, 0x303F},  // CJK spaces and punctuation
    {0xFE30, 0xFE4F},  // CJK compatibility forms
    {0xFF00, 0xFF0F},  // full-width punctuation
    {0xFF1A, 0xFF20},
    {0xFF3B, 0xFF40},
    {0xFF5B, 0xFF65},
};

}  // namespace

// Asked for every typed character: ASCII and the scripts below U+2000 take
// a comparison or two, the rest a binary search.
bool EndsWord(char32_t c) {
  if (c < 0x80) {
    const bool letterOrDigit =
        (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    return !letterOrDigit;
  }
  if (c < 0xC0) return true;  // C1 controls, then the Latin-1 signs
  if (c < 0x2000) return c == 0xD7 || c == 0xF7;
  const auto after = std::upper_bound(std::begin(kWordEnders), std::end(kWordEnders), c,
                                      [](char32_t x, const Range& r) { return x < r.first; });
  return after != std::begin(kWordEnders) && c <= std::prev(after)->last;
}

void TypedWord::Reset() {
  size_ = 0;
  wordStarts_ = 1;
}

void TypedWord::Break() {
  size_ = 0;
  wordStarts_ = 0;
}

void TypedWord::MarkWordStart(std::size_t position, bool starts) {
  const std::uint32_t bit = std::uint32_t{1} << position;
  wordStarts_ = starts ? wordStarts_ | bit : wordStarts_ & ~bit;
}

void TypedWord::Type(char32_t character) {
  if (size_ == kCapacity) {
    // What is left starts a word only if the character that goes ended one.
    std::copy(characters_.begin() + 1, characters_.end(), characters_.begin());
    wordStarts_ >>= 1;
    --size_;
  }
  characters_[size_++] = character;
  MarkWordStart(size_, EndsWord(character));
}

void TypedWord::Backspace() {
  if (size_ == 0) {
    MarkWordStart(0, false);
    return;
  }
  MarkWordStart(size_--, false);
}

}  // namespace qs
