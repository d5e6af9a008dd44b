// What an abbreviation may be: 2 to 30 characters, none of them a space or
// a control character; letters of any script, digits and punctuation.
// Abbreviations are stored like every text (Windows-1251 with [U+XXXX]
// tags) and typed as the characters the user sees.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qs {

inline constexpr std::size_t kAbbreviationMinLength = 2;
inline constexpr std::size_t kAbbreviationMaxLength = 30;

enum class AbbreviationFault { None, Length, SpaceOrControl };

// The characters the user types for a stored abbreviation.
std::u32string AbbreviationCharacters(std::string_view stored);

AbbreviationFault CheckAbbreviation(std::u32string_view characters);

}  // namespace qs
