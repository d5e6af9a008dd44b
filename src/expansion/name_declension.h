// A Russian personal name («Петрова Анна Сергеевна») in any grammatical
// case, its initials, and the person's gender, in Windows-1251 texts.
//
// A value is read as surname, first name and patronymic in that order.
// Fewer words: one word is a first name; two are a first name and
// patronymic when the second ends like one (-ич, -вна, -чна, -шна), else a
// surname and first name. More words: the leading ones make the surname
// («де ла Крус»), of which only the last is declined. «оглы», «кызы» after
// a patronymic stay a word of their own, and such a patronymic is kept as
// typed. Separators between the words are kept as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "expansion/name_rules.h"

namespace qs {

// The words of a value and what each is; views into the value.
struct ParsedName {
  std::string_view surnameParticles;  // words before the declined surname word
  std::string_view surname;
  std::string_view firstName;
  std::string_view patronymic;
  std::string_view patronymicWord;  // «оглы», «кызы»
  bool readable = true;             // false: too many words to be a name
};
ParsedName ParseName(std::string_view cp1251Value);

// From the patronymic (-ич, -на, «оглы», «кызы»), else the first name, else
// the surname's ending; nothing when none of them tells.
std::optional<Gender> DetectGender(std::string_view cp1251Value);

// The value in the given case. Without a known gender, the one the value
// tells; when it tells none, only the rules that hold for both apply. A
// word the rules cannot decline stays as typed.
std::string DeclineFullName(std::string_view cp1251Value, GrammaticalCase grammaticalCase,
                            std::optional<Gender> knownGender = std::nullopt);

// «Петрова А. С.»: the surname in the given case, then the initials.
std::string Initials(std::string_view cp1251Value,
                     GrammaticalCase grammaticalCase = GrammaticalCase::Nominative,
                     std::optional<Gender> knownGender = std::nullopt);

}  // namespace qs
