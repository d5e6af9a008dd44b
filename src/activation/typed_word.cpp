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
constexpr Range kWordEnders[] = {
    {0x00A0, 0x00BF},  // no-break space, « », §, °, ±, the Latin-1 signs
    {0x00D7, 0x00D7},  // ×
    {0x00F7, 0x00F7},  // ÷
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

bool EndsWord(char32_t c) {
  if (c < 0x80) {
    const bool letterOrDigit =
        (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    return !letterOrDigit;
  }
  if (c < 0xA0) return true;  // C1 controls
  const auto after = std::upper_bound(std::begin(kWordEnders), std::end(kWordEnders), c,
                                      [](char32_t x, const Range& r) { return x < r.first; });
  return after != std::begin(kWordEnders) && c <= std::prev(after)->last;
}

void TypedWord::Reset() {
  size_ = 0;
  startsWord_ = true;
}

void TypedWord::Break() {
  size_ = 0;
  startsWord_ = false;
}

void TypedWord::Type(char32_t character) {
  if (size_ == kCapacity) {
    // What is left starts a word only if the character that goes ended one.
    startsWord_ = EndsWord(characters_[0]);
    std::copy(characters_.begin() + 1, characters_.end(), characters_.begin());
    --size_;
  }
  characters_[size_++] = character;
}

void TypedWord::Backspace() {
  if (size_ == 0) {
    startsWord_ = false;
    return;
  }
  --size_;
}

}  // namespace qs
