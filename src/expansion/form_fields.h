// Fill-in fields of an entry's text, and entries brought into another one.
//
//   [Поле:ФИО]                 asks for a value named «ФИО» and types it
//   [Поле:Город=Москва]        the same, with a default value
//   [Поле:ФИО|дательный]       the value declined as a Russian name
//   [Поле:ФИО|инициалы]        «Петрова А. С.» (with a case too)
//   [Выбор:Должность|a|b|c]    asks with a drop-down list, the first preselected
//   [Род:ФИО|Уважаемый|Уважаемая]  the first word for a man, the second for a woman
//   [Запись:Подпись]           the inserted text of the entry «Подпись»
//
// A field's name is 1 to 40 characters without "]", "|" or "="; a tag that
// breaks the rules is no tag of this kind and is typed back as any unknown
// tag is (field_tag.h has the whole grammar). Every text here is in stored
// form (Windows-1251 bytes, other characters as [U+XXXX]).
//
// A name asked by several tags is one input: the first [Поле:] or [Выбор:]
// of it decides whether it is a drop-down list, and a plain field takes the
// first default given. A [Род:] alone makes an input too. Its word follows
// the gender chosen in the form, else the one the value tells, else it is
// the man's word.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expansion/name_rules.h"

namespace qs {

// One input of the form, in order of the field's first appearance.
struct FormField {
  std::string name;
  std::string defaultValue;          // from «=…»; empty when none
  std::vector<std::string> choices;  // a drop-down list when not empty
  // A [Род:…] asks this field's gender: the form offers «м / ж» under it
  // when the value itself does not tell.
  bool agreesGender = false;
  friend bool operator==(const FormField&, const FormField&) = default;
};

// What the user gave a field in the form.
struct FieldValue {
  std::string text;               // as entered, stored form
  std::optional<Gender> gender;   // chosen in the form; none when not asked
  friend bool operator==(const FieldValue&, const FieldValue&) = default;
};
using FieldValues = std::map<std::string, FieldValue, std::less<>>;

// The inserted text (stored, trimmed) of the entry whose menu text is
// `menuText`; none when there is no such entry.
using EntryTextLookup = std::function<std::optional<std::string>(std::string_view menuText)>;

// The text with every [Запись:…] replaced by that entry's text, its own
// nested entries too, at most 8 deep. A tag naming no entry, a chain
// deeper than that, or one that comes back to an entry already being
// brought in stays in the text as written (typed back as an unknown tag).
std::string ExpandNestedEntries(std::string_view text, const EntryTextLookup& lookup);
// The same for the text of the entry `ownMenuText` itself, which then
// counts as being brought in already: its [Запись:] of itself stays as
// written rather than bringing in one copy of it.
std::string ExpandNestedEntries(std::string_view text, const EntryTextLookup& lookup,
                                std::string_view ownMenuText);

// The fields a text asks for, each once, in order of first appearance.
std::vector<FormField> FieldsOf(std::string_view expandedText);

// The text to type: each field tag replaced by its value (declined, as
// initials), each [Род:…] by its word for the person's gender. A value is
// text, never tags: it types as the form showed it, a character stored as
// [U+XXXX] as that character and every other "[" as [U+005B]. A value
// missing from `values` is the field's default, or its first choice.
std::string FillFields(std::string_view expandedText, const FieldValues& values);

}  // namespace qs
