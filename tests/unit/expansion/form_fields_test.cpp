#include "expansion/form_fields.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "expansion/stored_text.h"
#include "fakes/typing_log.h"
#include "model/cp1251.h"

namespace qs {
namespace {

using namespace test;

std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }
std::string U(std::string_view cp1251) { return Cp1251ToUtf8(cp1251); }

FieldValues Values(std::initializer_list<std::pair<std::string_view, std::string_view>> utf8) {
  FieldValues values;
  for (const auto& [name, text] : utf8) values[W(name)] = FieldValue{W(text)};
  return values;
}

std::string Fill(std::string_view utf8Text, const FieldValues& values) {
  return U(FillFields(W(utf8Text), values));
}

std::u16string Utf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = cp1251_detail::NextCodePoint(utf8, i);
    if (c > 0xFFFF) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

// An entry list for ExpandNestedEntries that counts its look-ups.
struct Entries {
  std::map<std::string, std::string, std::less<>> texts;
  int lookups = 0;

  explicit Entries(std::initializer_list<std::pair<std::string_view, std::string_view>> utf8) {
    for (const auto& [menu, text] : utf8) texts[W(menu)] = W(text);
  }
  EntryTextLookup Lookup() {
    return [this](std::string_view menu) -> std::optional<std::string> {
      ++lookups;
      const auto found = texts.find(menu);
      if (found == texts.end()) return std::nullopt;
      return found->second;
    };
  }
  std::string Expand(std::string_view utf8Text) {
    return U(ExpandNestedEntries(W(utf8Text), Lookup()));
  }
};

// ---------------------------------------------------------------- grammar

// Each text holds one tag; `field` is the input it asks for, none when the
// tag breaks the rules and must come back exactly as written, whatever
// value the form holds for a name like it.
TEST(FormFieldGrammar, NamesKindsAndShapes) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> field;
  };
  const std::string forty(40, 'x');
  const std::string fortyOne(41, 'x');
  const std::string tagForty = "[Поле:" + forty + "]";
  const std::string tagFortyOne = "[Поле:" + fortyOne + "]";
  const std::string tagFortyPadded = "[Поле:  " + forty + "  ]";
  const std::string fortyCyrillic = U(std::string(40, '\xC6'));  // ЖЖЖ…
  const std::string tagFortyCyrillic = "[Поле:" + fortyCyrillic + "]";
  const Case cases[] = {
      {"[Поле:ФИО]", "ФИО"},
      {"[Поле:A]", "A"},
      {tagForty, forty},
      {tagFortyCyrillic, fortyCyrillic},  // characters, not UTF-8 bytes
      {tagFortyOne, std::nullopt},
      {tagFortyPadded, forty},  // spaces around are not counted
      {"[Поле: ФИО ]", "ФИО"},
      {"[Поле:Дата рождения]", "Дата рождения"},
      {"[Поле:a[b]", "a[b"},
      {"[Поле:№ п/п: 1.]", "№ п/п: 1."},
      {"[Выбор:Должность|менеджер|бухгалтер|директор]", "Должность"},
      {"[Выбор:Должность|менеджер]", "Должность"},
      {"[Выбор: Должность |a]", "Должность"},
      {"[Род:ФИО|Уважаемый|Уважаемая]", "ФИО"},
      {"[Род:ФИО||а]", "ФИО"},
      {"[Род:ФИО||]", "ФИО"},
      // Refused names.
      {"[Поле:]", std::nullopt},
      {"[Поле:   ]", std::nullopt},
      {"[Поле:=Москва]", std::nullopt},
      {"[Поле:Ф\tИО]", std::nullopt},
      {"[Поле:Ф\r\nИО]", std::nullopt},
      // Kind words, byte for byte.
      {"[поле:ФИО]", std::nullopt},
      {"[ПОЛЕ:ФИО]", std::nullopt},
      {"[ Поле:ФИО]", std::nullopt},
      {"[Поле :ФИО]", std::nullopt},
      {"[Поле ФИО]", std::nullopt},
      {"[Поле]", std::nullopt},
      {"[Поля:ФИО]", std::nullopt},
      {"[[Поле:ФИО]", std::nullopt},  // the tag is «[Поле:ФИО»
      // Drop-down lists.
      {"[Выбор:Должность]", std::nullopt},
      {"[Выбор:Должность|]", std::nullopt},
      {"[Выбор:Должность|a||b]", std::nullopt},
      {"[Выбор:Должность|a|]", std::nullopt},
      {"[Выбор:|a|b]", std::nullopt},
      {"[Выбор:Должность=a|a|b]", std::nullopt},
      // Gender words: exactly two.
      {"[Род:ФИО]", std::nullopt},
      {"[Род:ФИО|Уважаемый]", std::nullopt},
      {"[Род:ФИО|a|b|c]", std::nullopt},
      {"[Род:|a|b]", std::nullopt},
      {"[Род:Ф=И|a|b]", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string text = W(c.text);
    const std::vector<FormField> fields = FieldsOf(text);
    if (c.field) {
      ASSERT_EQ(fields.size(), 1u) << c.text;
      EXPECT_EQ(U(fields[0].name), *c.field) << c.text;
    } else {
      EXPECT_TRUE(fields.empty()) << c.text;
      FieldValues values;
      for (const std::string_view name : {"ФИО", "Должность", "", "Ф\tИО", "Ф=И"}) {
        values[W(name)] = FieldValue{W("Иванов Иван Иванович")};
      }
      EXPECT_EQ(FillFields(text, values), text) << c.text;
    }
  }
}

// The options of a plain field, on the two names.
TEST(FormFieldGrammar, CaseAndInitialsOptions) {
  struct Case {
    std::string_view text;
    std::string_view expected;  // the text itself when the tag is refused
  };
  const Case cases[] = {
      {"[Поле:ФИО]", "Петрова Анна Сергеевна"},
      {"[Поле:ФИО|родительный]", "Петровой Анны Сергеевны"},
      {"[Поле:ФИО|дательный]", "Петровой Анне Сергеевне"},
      {"[Поле:ФИО|винительный]", "Петрову Анну Сергеевну"},
      {"[Поле:ФИО|творительный]", "Петровой Анной Сергеевной"},
      {"[Поле:ФИО|предложный]", "Петровой Анне Сергеевне"},
      {"[Поле:ФИО|инициалы]", "Петрова А. С."},
      {"[Поле:ФИО|дательный|инициалы]", "Петровой А. С."},
      {"[Поле:ФИО|инициалы|дательный]", "Петровой А. С."},
      {"[Поле:ФИО | дательный ]", "Петровой Анне Сергеевне"},
      {"[Поле:Муж|дательный]", "Иванову Ивану Ивановичу"},
      {"[Поле:Муж|творительный|инициалы]", "Ивановым И. И."},
      // A default, then options.
      {"[Поле:ФИО=Сидоров Пётр|дательный]", "Петровой Анне Сергеевне"},
      // Refused: repeated, two cases, unknown or misspelt words, empty.
      {"[Поле:ФИО|дательный|дательный]", "[Поле:ФИО|дательный|дательный]"},
      {"[Поле:ФИО|дательный|родительный]", "[Поле:ФИО|дательный|родительный]"},
      {"[Поле:ФИО|инициалы|инициалы]", "[Поле:ФИО|инициалы|инициалы]"},
      {"[Поле:ФИО|именительный]", "[Поле:ФИО|именительный]"},
      {"[Поле:ФИО|Дательный]", "[Поле:ФИО|Дательный]"},
      {"[Поле:ФИО|дат]", "[Поле:ФИО|дат]"},
      {"[Поле:ФИО|]", "[Поле:ФИО|]"},
      {"[Поле:ФИО|дательный|]", "[Поле:ФИО|дательный|]"},
      {"[Поле:ФИО||дательный]", "[Поле:ФИО||дательный]"},
      {"[Поле:ФИО|дательный инициалы]", "[Поле:ФИО|дательный инициалы]"},
  };
  const FieldValues values =
      Values({{"ФИО", "Петрова Анна Сергеевна"}, {"Муж", "Иванов Иван Иванович"}});
  for (const Case& c : cases) EXPECT_EQ(Fill(c.text, values), c.expected) << c.text;
}

// ------------------------------------------------------------- the inputs

TEST(FieldsOf, OneInputPerNameInOrderOfFirstAppearance) {
  struct Case {
    std::string_view text;
    std::vector<FormField> expected;  // names, defaults and choices in UTF-8
  };
  const Case cases[] = {
      {"Текст без полей [TAB][Дата]", {}},
      {"[Поле:A] [Поле:B] [Поле:A|дательный]", {{"A"}, {"B"}}},
      {"[Поле:B][Род:A|x|y][Поле:A]", {{"B"}, {"A", "", {}, true}}},
      {"[Поле: A ][Поле:A]", {{"A"}}},
      {"[Поле:a][Поле:A]", {{"a"}, {"A"}}},
      // Defaults: «=» up to the options; empty is none; the first one given.
      {"[Поле:Город=Москва]", {{"Город", "Москва"}}},
      {"[Поле:Город=]", {{"Город"}}},
      {"[Поле:Город = Москва ]", {{"Город", " Москва "}}},
      {"[Поле:Формула=a=b]", {{"Формула", "a=b"}}},
      {"[Поле:Город=Москва|предложный]", {{"Город", "Москва"}}},
      {"[Поле:Город][Поле:Город=Тула][Поле:Город=Омск]", {{"Город", "Тула"}}},
      // Drop-down lists: the first tag of a name decides.
      {"[Выбор:Д|менеджер|бухгалтер]", {{"Д", "", {"менеджер", "бухгалтер"}}}},
      {"[Выбор:Д| a |b b]", {{"Д", "", {" a ", "b b"}}}},
      {"[Выбор:Д|a|b][Выбор:Д|c]", {{"Д", "", {"a", "b"}}}},
      {"[Выбор:Д|a|b][Поле:Д=x]", {{"Д", "", {"a", "b"}}}},
      {"[Поле:Д][Выбор:Д|a|b]", {{"Д"}}},
      {"[Поле:Д=x][Выбор:Д|a|b]", {{"Д", "x"}}},
      {"[Род:Д|м|ж][Выбор:Д|a|b]", {{"Д", "", {"a", "b"}, true}}},
      // A [Род:] alone asks for its field.
      {"[Род:ФИО|Уважаемый|Уважаемая] [Поле:ФИО]", {{"ФИО", "", {}, true}}},
      {"[Поле:ФИО] [Род:ФИО|он|она]", {{"ФИО", "", {}, true}}},
      // Refused tags and nested entries ask for nothing.
      {"[Поле:A|x][TAB][Поле:B][Запись:C]", {{"B"}}},
  };
  for (const Case& c : cases) {
    std::vector<FormField> expected = c.expected;
    for (FormField& f : expected) {
      f.name = W(f.name);
      f.defaultValue = W(f.defaultValue);
      for (std::string& choice : f.choices) choice = W(choice);
    }
    EXPECT_EQ(FieldsOf(W(c.text)), expected) << c.text;
  }
}

// ------------------------------------------------------------ the values

TEST(FillFields, EveryTagOfANameTypesItsOneValue) {
  const FieldValues values = Values({{"ФИО", "Иванов Иван Иванович"}, {"Город", "Тула"},
                                     {"Должность", "бухгалтер"}});
  EXPECT_EQ(Fill("Выдано [Поле:ФИО|дательный] ([Поле:ФИО|инициалы]), г. [Поле:Город=Москва]; "
                 "[Поле:ФИО][TAB][Выбор:Должность|менеджер|бухгалтер] [Поле:Должность]",
                 values),
            "Выдано Иванову Ивану Ивановичу (Иванов И. И.), г. Тула; "
            "Иванов Иван Иванович[TAB]бухгалтер бухгалтер");
}

// A value the form never had fills in as the form would have started.
TEST(FillFields, MissingValuesTakeTheDefaultOrTheFirstChoice) {
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  const Case cases[] = {
      {"[Поле:Город=Москва]", "Москва"},
      {"[Поле:Город][Поле:Город=Москва|предложный]", "МоскваМоскве"},
      {"[Выбор:Д|менеджер|бухгалтер]", "менеджер"},
      {"[Поле:X]", ""},
      {"<[Поле:X|дательный]>", "<>"},
      {"[Род:ФИО|он|она]", "он"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fill(c.text, {}), c.expected) << c.text;
}

TEST(FillFields, GenderWordsFollowTheFormThenTheValue) {
  struct Case {
    std::string_view value;
    std::optional<Gender> chosen;
    std::string_view expected;
  };
  const Case cases[] = {
      {"Иванов Иван Иванович", std::nullopt, "Уважаемый"},
      {"Петрова Анна Сергеевна", std::nullopt, "Уважаемая"},
      {"Алиев Гейдар Алирза оглы", std::nullopt, "Уважаемый"},
      {"Мамедова Севиль Гейдар кызы", std::nullopt, "Уважаемая"},
      {"Анна", std::nullopt, "Уважаемая"},              // the first name tells
      {"Петрова Саша", std::nullopt, "Уважаемая"},      // the surname tells
      {"Шевченко Женя", std::nullopt, "Уважаемый"},     // nothing tells: the first word
      {"Шевченко Женя", Gender::Female, "Уважаемая"},   // the form asked
      {"Шевченко Женя", Gender::Male, "Уважаемый"},
      {"Шевченко Женя", Gender::Androgynous, "Уважаемый"},
      {"Иванов Иван Иванович", Gender::Female, "Уважаемая"},
      {"", std::nullopt, "Уважаемый"},
  };
  for (const Case& c : cases) {
    FieldValues values;
    values[W("ФИО")] = FieldValue{W(c.value), c.chosen};
    EXPECT_EQ(Fill("[Род:ФИО|Уважаемый|Уважаемая]", values), c.expected) << c.value;
  }
}

TEST(FillFields, GenderWordsMayBeEmptyAndAreTypedAsWritten) {
  EXPECT_EQ(Fill("Ознакомлен[Род:ФИО||а]:", Values({{"ФИО", "Анна"}})), "Ознакомлена:");
  EXPECT_EQ(Fill("Ознакомлен[Род:ФИО||а]:", Values({{"ФИО", "Иван"}})), "Ознакомлен:");
  EXPECT_EQ(Fill("[Род:ФИО| он | она ]", Values({{"ФИО", "Анна"}})), " она ");
}

// The gender the form asked for declines the name too.
TEST(FillFields, ChosenGenderDeclinesTheName) {
  FieldValues values;
  values[W("ФИО")] = FieldValue{W("Иванов Саша")};
  EXPECT_EQ(Fill("[Поле:ФИО|дательный]", values), "Иванову Саше");
  values[W("ФИО")].gender = Gender::Female;
  EXPECT_EQ(Fill("[Поле:ФИО|дательный]", values), "Иванов Саше");
  EXPECT_EQ(Fill("[Поле:ФИО|дательный|инициалы]", values), "Иванов С.");
  values[W("ФИО")].gender = Gender::Male;
  EXPECT_EQ(Fill("[Поле:ФИО|дательный]", values), "Иванову Саше");
}

// What the form shows is typed, character for character, through the real
// typing run: tags in a value never become keys, nested entries or fields,
// and characters outside Windows-1251 are still typed as themselves.
TEST(FillFields, ValuesAreTypedLiterally) {
  struct Case {
    std::string_view tag;
    std::string_view shown;  // as entered in the form, UTF-8
    std::string_view typed;  // what the tag must type
  };
  const Case cases[] = {
      {"[Поле:X]", "[TAB]", "[TAB]"},
      {"[Поле:X]", "[ENTER]a[CTRLENTER]", "[ENTER]a[CTRLENTER]"},
      {"[Поле:X]", "[Запись:Подпись]", "[Запись:Подпись]"},
      {"[Поле:X]", "[Поле:X]", "[Поле:X]"},
      {"[Поле:X]", "[[TAB]]", "[[TAB]]"},
      {"[Поле:X]", "a[b", "a[b"},
      {"[Поле:X]", "a]b", "a]b"},
      {"[Поле:X]", "[U+0041]", "[U+0041]"},
      {"[Поле:X]", "[U+005B]", "[U+005B]"},
      {"[Поле:X]", "[Дата]", "[Дата]"},
      {"[Поле:X]", "ә😀", "ә😀"},
      {"[Поле:X]", "[ә][TAB]", "[ә][TAB]"},
      {"[Поле:X]", "[😀", "[😀"},
      {"[Выбор:X|a|b]", "[TAB]", "[TAB]"},
      {"[Поле:X|дательный]", "[TAB]", "[TAB]"},
      {"[Поле:X|дательный]", "Иванов Иван [TAB]", "Иванову Ивану [TAB]"},
      {"[Поле:X|инициалы]", "Иванов [TAB] Иванович", "Иванов [. И."},
  };
  for (const Case& c : cases) {
    FieldValues values;
    values["X"] = FieldValue{StoredFromUtf8(c.shown)};
    // The value sits between a key and text, and before another key.
    const std::string filled = FillFields(W(std::string("[TAB]") + std::string(c.tag) + "z[TAB]"),
                                          values);
    Typing t;
    EXPECT_EQ(t.Run(filled), RunOutcome::Completed);
    EXPECT_EQ(t.log, Join({KeyTag(0x09), Units(Utf16(c.typed)), Chars("z"), KeyTag(0x09)}))
        << c.shown << " -> " << U(filled);
  }
}

// A "[" in a gender word would open a tag with what follows it.
TEST(FillFields, GenderWordsAreNoTags) {
  const std::string filled =
      FillFields(W("[Род:ФИО|a[b|c]x[TAB]"), Values({{"ФИО", "Иванов Иван Иванович"}}));
  Typing t;
  EXPECT_EQ(t.Run(filled), RunOutcome::Completed);
  EXPECT_EQ(t.log, Join({Chars("a[bx"), KeyTag(0x09)}));
}

// ---------------------------------------------------------- nested entries

TEST(ExpandNestedEntries, BringsInEntriesByTheirMenuText) {
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  Entries entries({
      {"Подпись", "С уважением,[ENTER][Поле:ФИО|инициалы]"},
      {"Реквизиты", "ООО «Ромашка»[ENTER][Запись:Подпись]"},
      {"Пустая", ""},
      {" Пробел", "p"},
  });
  const Case cases[] = {
      {"a [Запись:Подпись] b", "a С уважением,[ENTER][Поле:ФИО|инициалы] b"},
      {"[Запись:Реквизиты]", "ООО «Ромашка»[ENTER]С уважением,[ENTER][Поле:ФИО|инициалы]"},
      {"[Запись:Подпись][Запись:Подпись]",
       "С уважением,[ENTER][Поле:ФИО|инициалы]С уважением,[ENTER][Поле:ФИО|инициалы]"},
      {"<[Запись:Пустая]>", "<>"},
      {"[Запись: Пробел][Запись:Пробел]", "p[Запись:Пробел]"},  // exact menu text
      // Missing or not this tag: as written.
      {"[Запись:Нет такой]", "[Запись:Нет такой]"},
      {"[Запись:]", "[Запись:]"},
      {"[запись:Подпись][Запись :Подпись][ Запись:Подпись]",
       "[запись:Подпись][Запись :Подпись][ Запись:Подпись]"},
      {"[[Запись:Подпись]", "[[Запись:Подпись]"},
      {"[Запись:Подпись", "[Запись:Подпись"},
  };
  for (const Case& c : cases) EXPECT_EQ(entries.Expand(c.text), c.expected) << c.text;
}

// Each entry of a chain comes once; a chain that comes back stops there,
// and so does one deeper than eight.
TEST(ExpandNestedEntries, LoopsAndDepth) {
  Entries entries({
      {"A", "a[Запись:A]"},
      {"B", "b[Запись:C]"},
      {"C", "c[Запись:B]"},
      {"D", "[Запись:E][Запись:F]"},  // E and F both bring in G: no loop
      {"E", "e[Запись:G]"},
      {"F", "f[Запись:G]"},
      {"G", "g"},
      {"1", "1[Запись:2]"},
      {"2", "2[Запись:3]"},
      {"3", "3[Запись:4]"},
      {"4", "4[Запись:5]"},
      {"5", "5[Запись:6]"},
      {"6", "6[Запись:7]"},
      {"7", "7[Запись:8]"},
      {"8", "8[Запись:9]"},
      {"9", "9[Запись:10]"},
      {"10", "10"},
  });
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  const Case cases[] = {
      {"[Запись:A]", "a[Запись:A]"},
      {"[Запись:B]", "bc[Запись:B]"},
      {"[Запись:C]!", "cb[Запись:C]!"},
      {"[Запись:D]", "egfg"},
      {"[Запись:1]", "12345678[Запись:9]"},
      {"[Запись:3]", "345678910"},
      {"[Запись:2][Запись:2]", "23456789[Запись:10]23456789[Запись:10]"},
  };
  for (const Case& c : cases) EXPECT_EQ(entries.Expand(c.text), c.expected) << c.text;
}

// The text of an entry that names itself brings in no copy of itself.
TEST(ExpandNestedEntries, TheEntryBeingTypedCountsAsBroughtIn) {
  Entries entries({{"A", "a[Запись:B]"}, {"B", "b[Запись:A]"}});
  EXPECT_EQ(U(ExpandNestedEntries(W("a[Запись:B]"), entries.Lookup(), "A")), "ab[Запись:A]");
  EXPECT_EQ(U(ExpandNestedEntries(W("a[Запись:B]"), entries.Lookup())), "aba[Запись:B]");
}

// A "[" with nothing to close it is typed as it stands in the entry, and
// must not take the text after the entry into a tag.
TEST(ExpandNestedEntries, AnOpenBracketStaysInItsEntry) {
  struct Case {
    std::string_view entry;
    std::string_view typed;  // the entry's part of the typed text
  };
  const Case cases[] = {
      {"x [ y", "x [ y"},
      {"[", "["},
      {"a]b [c [", "a]b [c ["},
      {"[Дата] [", "[Дата] ["},
      {"[x] [y", "[x] [y"},
  };
  for (const Case& c : cases) {
    Entries entries({{"E", c.entry}});
    const std::string expanded = ExpandNestedEntries(W("[Запись:E]z[TAB]"), entries.Lookup());
    Typing t;
    EXPECT_EQ(t.Run(expanded), RunOutcome::Completed);
    EXPECT_EQ(t.log, Join({Chars(W(c.typed)), Chars("z"), KeyTag(0x09)}))
        << c.entry << " -> " << U(expanded);
  }
}

// Ten thousand references fanning out eight deep would be 10^32 copies:
// the text brought in stops at a megabyte, each entry is looked up once,
// and the rest stays as written.
TEST(ExpandNestedEntries, FanOutIsCapped) {
  Entries entries({});
  for (int level = 1; level < 8; ++level) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += W("[Запись:L") + std::to_string(level + 1) + "]";
    entries.texts["L" + std::to_string(level)] = text;
  }
  entries.texts["L8"] = "x";  // eight deep
  std::string top;
  for (int i = 0; i < 10; ++i) top += W("[Запись:L1]");

  const auto start = std::chrono::steady_clock::now();
  const std::string expanded = ExpandNestedEntries(top, entries.Lookup());
  const auto elapsed = std::chrono::steady_clock::now() - start;

  EXPECT_LE(expanded.size(), top.size() + (std::size_t{1} << 20));
  EXPECT_EQ(entries.lookups, 8);
  EXPECT_TRUE(expanded.starts_with("xxxx"));
  EXPECT_NE(expanded.find(W("[Запись:L")), std::string::npos);
  EXPECT_LT(elapsed, std::chrono::seconds(2));
}

// The whole road: entries are brought in first, so their fields join the
// form, and a value naming an entry is typed as text.
TEST(FormFields, NestedFieldsJoinTheFormAndValuesBringInNothing) {
  Entries entries({{"Подпись", "[Поле:ФИО|инициалы], [Выбор:Отдел|продаж|кадров]"}});
  const std::string expanded =
      ExpandNestedEntries(W("[Род:ФИО|Уважаемый|Уважаемая] [Поле:Тема]![ENTER][Запись:Подпись]"),
                          entries.Lookup());
  std::vector<FormField> expected = {
      {W("ФИО"), "", {}, true}, {W("Тема")}, {W("Отдел"), "", {W("продаж"), W("кадров")}}};
  EXPECT_EQ(FieldsOf(expanded), expected);
  const FieldValues values = Values(
      {{"ФИО", "Петрова Анна Сергеевна"}, {"Тема", "[Запись:Подпись]"}, {"Отдел", "кадров"}});
  EXPECT_EQ(U(FillFields(expanded, values)),
            "Уважаемая [U+005B]Запись:Подпись]![ENTER]Петрова А. С., кадров");
}

// ------------------------------------------------- texts without the tags

// Near misses of the new tags, unknown tags, brackets and bytes of every
// kind: nothing is brought in, asked for or changed.
TEST(FormFields, TextsWithoutTheNewTagsAreUnchanged) {
  const std::vector<std::string> pieces = {
      "[", "]", "[", "]", "|", "=", ":", " ", "\r\n", "a", "\xFF", std::string(1, '\0'),
      W("Поле"), W("поле:"), W("Поле :"), W("Выбор"), W("Род"), W("род:"), W("Запись"),
      W("ЗАПИСЬ:"), "[TAB]", "[U+005B]", "[U+2713]", W("Иванов"), W("дательный"),
  };
  const std::vector<std::string> newTags = {W("Поле:"), W("Выбор:"), W("Род:"), W("Запись:")};
  const EntryTextLookup anything = [](std::string_view) -> std::optional<std::string> {
    return std::string("BROUGHT IN");
  };
  std::mt19937 random(19);
  int checked = 0;
  while (checked < 2000) {
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    bool hasNewTag = false;
    for (const std::string& tag : newTags) hasNewTag |= text.find(tag) != std::string::npos;
    if (hasNewTag) continue;
    ++checked;
    const std::string expanded = ExpandNestedEntries(text, anything);
    ASSERT_EQ(expanded, text) << U(text);
    ASSERT_TRUE(FieldsOf(text).empty()) << U(text);
    ASSERT_EQ(FillFields(text, Values({{"", "v"}, {"a", "v"}})), text) << U(text);
  }
}

}  // namespace
}  // namespace qs
