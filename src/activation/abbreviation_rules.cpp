#include "activation/abbreviation_rules.h"

#include "expansion/stored_text.h"
#include "model/cp1251.h"

namespace qs {

namespace {

bool IsSpaceOrControl(char32_t c) {
  if (c <= 0x20 || (c >= 0x7F && c <= 0xA0)) return true;  // with the no-break space
  switch (c) {
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200B;
  }
}

}  // namespace

std::u32string AbbreviationCharacters(std::string_view stored) {
  const std::string shown = ShownFromStored(stored);
  std::u32string out;
  for (std::size_t i = 0; i < shown.size();) out += cp1251_detail::NextCodePoint(shown, i);
  return out;
}

AbbreviationFault CheckAbbreviation(std::u32string_view characters) {
  for (const char32_t c : characters) {
    if (IsSpaceOrControl(c)) return AbbreviationFault::SpaceOrControl;
  }
  if (characters.size() < kAbbreviationMinLength || characters.size() > kAbbreviationMaxLength) {
    return AbbreviationFault::Length;
  }
  return AbbreviationFault::None;
}

}  // namespace qs
