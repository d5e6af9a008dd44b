// Whole numbers of up to 15 digits written out in Russian words.
#pragma once

#include <string>
#include <string_view>

namespace qs {

// Lower-case Russian words (Windows-1251), single spaces between them: the
// empty text for a run of zeros or an empty input, and
// "#Ошибка! переданная строка не является числом!" when the input holds
// anything but the ASCII digits. The caller keeps the input to 15 digits.
std::string NumberToWords(std::string_view digits);

// 0..9 for '0'..'9', 0 for any other character.
int DigitValue(char c);

// The three forms of a word counted by a number (Windows-1251).
struct CountedForms {
  std::string_view plural;    // after 0, 5..9 and every 10..19
  std::string_view singular;  // after 1
  std::string_view paucal;    // after 2, 3, 4
};

// The form that follows a number whose last two digits are `tens` and
// `units`: "одиннадцать рублей", "двадцать один рубль", "три рубля".
std::string_view CountedForm(const CountedForms& forms, int tens, int units);

}  // namespace qs
