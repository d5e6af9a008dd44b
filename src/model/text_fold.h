// Windows-1251 texts folded for matching: letter case and the dots of Ё
// do not count, also for the letters stored as [U+XXXX] tags. A folded copy is compared byte for byte with a folded
// query, so both must be folded by the same table.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qs {

namespace text_fold_detail {

constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
  for (int b = 'A'; b <= 'Z'; ++b) table[b] = static_cast<unsigned char>(b - 'A' + 'a');
  for (int b = 0xC0; b <= 0xDF; ++b) table[b] = static_cast<unsigned char>(b + 0x20);  // А-Я
  table[0xA8] = table[0xB8] = 0xE5;  // Ё, ё: е
  // The other Cyrillic capitals of the code page and their small letters:
  // Ђ ђ, Ѓ ѓ, Љ љ, Њ њ, Ќ ќ, Ћ ћ, Џ џ, Ў ў, Ј ј, Ґ ґ, Є є, Ї ї, І і, Ѕ ѕ.
  constexpr unsigned char kPairs[][2] = {
      {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
      {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
      {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
  };
  for (const auto& pair : kPairs) table[pair[0]] = pair[1];
  return table;
}

inline constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

}  // namespace text_fold_detail

constexpr char FoldedByte(char c) {
  return static_cast<char>(text_fold_detail::kFold[static_cast<unsigned char>(c)]);
}

// Appends the folded bytes of a Windows-1251 text.
void AppendFolded(std::string& out, std::string_view cp1251);

inline std::string Folded(std::string_view cp1251) {
  std::string out;
  AppendFolded(out, cp1251);
  return out;
}

}  // namespace qs
