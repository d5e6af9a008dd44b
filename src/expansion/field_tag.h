// The grammar of the tags that make an entry a form, read from a tag's name
// (the text between "[" and the first "]" after it). The kind words
// «Поле:», «Выбор:», «Род:», «Запись:» are matched byte for byte.
//
//   Поле:NAME[=DEFAULT][|OPTION]...   OPTION: родительный, дательный,
//                                     винительный, творительный, предложный,
//                                     инициалы; each at most once, one case
//                                     at most, in any order
//   Выбор:NAME|CHOICE[|CHOICE]...     one choice or more, none empty
//   Род:NAME|MAN'S WORD|WOMAN'S WORD  exactly two words, either may be empty
//   Запись:MENU TEXT                  the menu text exactly as stored
//
// NAME: spaces around it are not part of it; what remains is 1 to 40
// characters, none of them "|", "=" or a control character ("]" cannot be
// in a tag name at all). Names are compared byte for byte. Option words may
// have spaces around them too. What is typed — the default, the choices,
// the two words — is kept exactly as written: «[Род:ФИО||а]» adds «а» for a
// woman only. There is no default for a drop-down list (its first choice is
// preselected) and no option on it: every part after its name is a choice;
// a [Поле:] of the same name declines the chosen value.
//
// These parts are Windows-1251 text only: a character stored as [U+XXXX]
// would end the tag at its own "]".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "expansion/name_rules.h"

namespace qs {

struct FieldTag {
  enum class Kind { Field, Choice, Gender };
  Kind kind = Kind::Field;
  std::string_view name;
  std::string_view defaultValue;             // Field: after «=»; empty when none
  std::vector<std::string_view> choices;     // Choice
  std::optional<GrammaticalCase> declineTo;  // Field: a case option
  bool initials = false;                     // Field: «инициалы»
  std::string_view manWord, womanWord;       // Gender
};

// The field tag a tag name makes; none when it makes no such tag (another
// tag, or one that breaks the rules above). Views into `tagName`.
std::optional<FieldTag> ParseFieldTag(std::string_view tagName);

// The menu text a [Запись:…] names; none for any other tag name, and for
// an empty menu text.
std::optional<std::string_view> NestedEntryName(std::string_view tagName);

}  // namespace qs
