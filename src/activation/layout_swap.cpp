#include "activation/layout_swap.h"

#include <array>

#include "model/cp1251.h"
#include "model/text_fold.h"

namespace qs {
namespace {

// The keys that carry a Russian letter, as the US layout types them, and
// below them, in the same order, the Russian letters on those keys.
constexpr std::string_view kUsKeys = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
constexpr std::string_view kRussianLetters = "йцукенгшщзхъфывапролджэячсмитьбюё"_cp1251;
static_assert(kUsKeys.size() == kRussianLetters.size());

// The shifted keys type the capitals, which fold to the same small letters.
constexpr std::string_view kShiftedUsKeys = "{}:\"<>~";
constexpr std::string_view kShiftedRussianLetters = "хъжэбюё"_cp1251;
static_assert(kShiftedUsKeys.size() == kShiftedRussianLetters.size());

constexpr std::array<char, 256> MakeSwapTable() {
  std::array<char, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<char>(b);
  for (std::size_t i = 0; i < kUsKeys.size(); ++i) {
    const auto us = static_cast<unsigned char>(kUsKeys[i]);
    const auto russian = static_cast<unsigned char>(kRussianLetters[i]);
    table[us] = FoldedByte(static_cast<char>(russian));
    table[russian] = static_cast<char>(us);
  }
  for (std::size_t i = 0; i < kShiftedUsKeys.size(); ++i) {
    table[static_cast<unsigned char>(kShiftedUsKeys[i])] = FoldedByte(kShiftedRussianLetters[i]);
  }
  // The Russian layout's full stop and comma are on the key of «/» and
  // «?» («n/t/» is «т.е.»). Only this way: the other way round «.» and «,»
  // are the letters ю and б.
  table[static_cast<unsigned char>('/')] = '.';
  table[static_cast<unsigned char>('?')] = ',';
  return table;
}

constexpr std::array<char, 256> kSwap = MakeSwapTable();

}  // namespace

std::string OtherLayoutText(std::string_view folded) {
  std::string out(folded.size(), '\0');
  for (std::size_t i = 0; i < folded.size(); ++i) {
    out[i] = kSwap[static_cast<unsigned char>(folded[i])];
  }
  return out;
}

}  // namespace qs
