#include "expansion/name_declension.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expansion/embedded_name_data.h"
#include "expansion/name_gender.h"
#include "expansion/name_rules.h"
#include "model/cp1251.h"
#include "name_fixture_words.h"

namespace qs {
namespace {

using enum GrammaticalCase;

std::string Declined(std::string_view utf8, GrammaticalCase c,
                     std::optional<Gender> gender = std::nullopt) {
  return Cp1251ToUtf8(DeclineFullName(Utf8ToCp1251(utf8), c, gender));
}

TEST(DeclineFullName, IssueExamplesAndTheirNeighbours) {
  struct Case {
    std::string_view value;
    GrammaticalCase grammaticalCase;
    std::string_view expected;
  };
  const Case cases[] = {
      {"Петрова Анна Сергеевна", Dative, "Петровой Анне Сергеевне"},
      {"Иванов Иван Иванович", Dative, "Иванову Ивану Ивановичу"},
      {"Петрова Анна Сергеевна", Nominative, "Петрова Анна Сергеевна"},
      {"Петрова Анна Сергеевна", Genitive, "Петровой Анны Сергеевны"},
      {"Петрова Анна Сергеевна", Accusative, "Петрову Анну Сергеевну"},
      {"Петрова Анна Сергеевна", Instrumental, "Петровой Анной Сергеевной"},
      {"Петрова Анна Сергеевна", Prepositional, "Петровой Анне Сергеевне"},
      {"Иванов Иван Иванович", Genitive, "Иванова Ивана Ивановича"},
      {"Иванов Иван Иванович", Instrumental, "Ивановым Иваном Ивановичем"},
      {"Иванов Иван Иванович", Prepositional, "Иванове Иване Ивановиче"},
      // Irregular stems, ё, -ой, -ский.
      {"Чайковский Пётр Ильич", Dative, "Чайковскому Петру Ильичу"},
      {"Толстой Лев Николаевич", Instrumental, "Толстым Львом Николаевичем"},
      // Hyphenated surnames: each side declined, a particle kept.
      {"Книппер-Чехова Ольга Леонардовна", Genitive, "Книппер-Чеховой Ольги Леонардовны"},
      {"Бонч-Бруевич Владимир Дмитриевич", Genitive, "Бонч-Бруевича Владимира Дмитриевича"},
      {"Петрова-Водкина Анна", Accusative, "Петрову-Водкину Анну"},
      // «оглы», «кызы»: the patronymic stays as typed and tells the gender.
      {"Алиев Гейдар Алирза оглы", Dative, "Алиеву Гейдару Алирза оглы"},
      {"Мамедова Севиль Гейдар кызы", Instrumental, "Мамедовой Севилью Гейдар кызы"},
      // Fewer words: a first name alone; first name and patronymic; or,
      // when the second word is no patronymic, surname and first name.
      {"Иван Петрович", Dative, "Ивану Петровичу"},
      {"Анна Ильинична", Genitive, "Анны Ильиничны"},
      {"Петрова Анна", Dative, "Петровой Анне"},
      {"Дюма Александр", Dative, "Дюма Александру"},
      // Gender from the surname when the first name tells none.
      {"Петрова Саша", Genitive, "Петровой Саши"},
      // More words: the leading ones belong to the surname and stay.
      {"де ла Крус Мария Хосе", Genitive, "де ла Крус Марии Хосе"},
      // What the rules cannot decline stays as typed.
      {"Черных Женя", Genitive, "Черных Женя"},
      {"Smith John", Dative, "Smith John"},
      {"", Dative, ""},
      {"Один Два Три Четыре Пять Шесть Семь Восемь Девять", Dative,
       "Один Два Три Четыре Пять Шесть Семь Восемь Девять"},
      // The input's letter case carries over to the new ending.
      {"ПЕТРОВА АННА СЕРГЕЕВНА", Dative, "ПЕТРОВОЙ АННЕ СЕРГЕЕВНЕ"},
      {"петрова анна сергеевна", Dative, "петровой анне сергеевне"},
      {"ЧАЙКОВСКИЙ ПЁТР ИЛЬИЧ", Genitive, "ЧАЙКОВСКОГО ПЕТРА ИЛЬИЧА"},
      {"ТОЛСТОЙ ЛЕВ", Instrumental, "ТОЛСТЫМ ЛЬВОМ"},
      // Spaces, tabs and a no-break space between words are kept as they are.
      {"  Иванов   Иван\tИванович ", Dative, "  Иванову   Ивану\tИвановичу "},
      {"Иванов\u00A0Иван", Genitive, "Иванова\u00A0Ивана"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Declined(c.value, c.grammaticalCase), c.expected)
        << c.value << " case " << static_cast<int>(c.grammaticalCase);
  }
}

TEST(DeclineFullName, GenderGivenOrUnknown) {
  // Nothing in «Шевченко Женя» tells the gender: only the rules for both
  // apply, and they leave it alone; a known gender declines it.
  EXPECT_EQ(Declined("Шевченко Женя", Genitive), "Шевченко Женя");
  EXPECT_EQ(Declined("Шевченко Женя", Genitive, Gender::Male), "Шевченко Жени");
  EXPECT_EQ(Declined("Шевченко Женя", Instrumental, Gender::Female), "Шевченко Женей");
  // A given gender wins over the one the value tells.
  EXPECT_EQ(Declined("Иванов Саша", Dative, Gender::Female), "Иванов Саше");
  EXPECT_EQ(Declined("Иванов Саша", Dative), "Иванову Саше");
  // The gender rules list «любов», not «Любовь», and no ending of theirs fits
  // it: the form asks, and the name declines once the gender is given.
  EXPECT_EQ(Declined("Любовь", Genitive), "Любовь");
  EXPECT_EQ(Declined("Любовь", Genitive, Gender::Female), "Любови");
  EXPECT_EQ(Declined("Петрова Любовь", Dative), "Петровой Любови");
}

TEST(DetectGender, PatronymicThenFirstNameThenSurname) {
  struct Case {
    std::string_view value;
    std::optional<Gender> expected;
  };
  const Case cases[] = {
      {"Иванов Иван Иванович", Gender::Male},
      {"Петрова Анна Сергеевна", Gender::Female},
      {"Алиев Гейдар Алирза оглы", Gender::Male},
      {"Мамедова Севиль Гейдар кызы", Gender::Female},  // though «Севиль» reads as a man's
      {"ИВАНОВ ИВАН ИВАНОВИЧ", Gender::Male},
      // The patronymic wins over the first name and the surname.
      {"Иванов Никита Сергеевна", Gender::Female},
      {"Сидоренко Саша Ильинична", Gender::Female},
      {"Петрова Лука Ильич", Gender::Male},
      // A patronymic that tells nothing passes the question on.
      {"Крус Мария Хосе", Gender::Female},
      {"Крус Саша Хосе", std::nullopt},
      // First names, common and irregular.
      {"Иван", Gender::Male},
      {"Анна", Gender::Female},
      {"Никита", Gender::Male},
      {"Илья", Gender::Male},
      {"Игорь", Gender::Male},
      {"Андрей", Gender::Male},
      {"Пётр", Gender::Male},
      // The surname's ending when the first name tells nothing.
      {"Петрова Саша", Gender::Female},
      {"Петров Саша", Gender::Male},
      {"Достоевская Женя", Gender::Female},
      {"Толстой Женя", Gender::Male},
      // Nothing tells.
      {"Саша", std::nullopt},
      {"Шевченко Саша", std::nullopt},
      {"Черных Женя", std::nullopt},
      {"Ким Мишель", std::nullopt},
      {"Любовь", std::nullopt},  // the rules list «любов» only
      {"Петрова Любовь", Gender::Female},
      {"Любимая", Gender::Female},  // read as a first name in -я
      {"", std::nullopt},
      {"Smith John", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectGender(Utf8ToCp1251(c.value)), c.expected) << c.value;
  }
}

TEST(Initials, SurnameInTheCaseThenInitials) {
  struct Case {
    std::string_view value;
    GrammaticalCase grammaticalCase;
    std::string_view expected;
  };
  const Case cases[] = {
      {"Петрова Анна Сергеевна", Nominative, "Петрова А. С."},
      {"Петрова Анна Сергеевна", Dative, "Петровой А. С."},
      {"Иванов Иван Иванович", Instrumental, "Ивановым И. И."},
      {"Иван Петрович", Genitive, "И. П."},
      {"Анна", Nominative, "А."},
      {"Алиев Гейдар Алирза оглы", Dative, "Алиеву Г. А."},
      {"Петрова-Водкина Анна-Мария Сергеевна", Genitive, "Петровой-Водкиной А.-М. С."},
      {"петрова анна сергеевна", Dative, "петровой А. С."},
      {"  Иванов  Иван   Иванович  ", Nominative, "Иванов И. И."},
      {"де ла Крус Мария Хосе", Nominative, "де ла Крус М. Х."},
      {"", Dative, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1251ToUtf8(Initials(Utf8ToCp1251(c.value), c.grammaticalCase)), c.expected)
        << c.value << " case " << static_cast<int>(c.grammaticalCase);
  }
}

TEST(NameRules, BuiltInDataReads) {
  EXPECT_EQ(NameDeclensionRules::Parse(embedded::NameRulesJson()).error, "");
  EXPECT_EQ(NameGenderRules::Parse(embedded::NameGenderJson()).error, "");
}

TEST(NameRules, BrokenRulesAreRefusedWhole) {
  const std::string_view rule =
      R"({"gender":"male","test":["ов"],"mods":["а","у","а","ым","е"]})";
  const std::string good = std::string(R"({"lastname":{"suffixes":[)") + std::string(rule) +
                           R"(]},"firstname":{"suffixes":[]},"middlename":{"suffixes":[]}})";
  const auto parsed = NameDeclensionRules::Parse(good);
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(Cp1251ToUtf8(parsed.rules.Decline(NamePart::LastName, Gender::Male, Dative,
                                              Utf8ToCp1251("Иванов"))),
            "Иванову");

  const std::string broken[] = {
      "{",
      "[]",
      R"({"lastname":{"suffixes":[]},"firstname":{"suffixes":[]}})",
      R"({"lastname":{"suffixes":[{"gender":"male","test":["ов"],"mods":["а","у","а","ым"]}]},)"
      R"("firstname":{"suffixes":[]},"middlename":{"suffixes":[]}})",
      R"({"lastname":{"suffixes":[{"gender":"man","test":["ов"],"mods":["а","у","а","ым","е"]}]},)"
      R"("firstname":{"suffixes":[]},"middlename":{"suffixes":[]}})",
      R"({"lastname":{"suffixes":[{"gender":"male","test":[""],"mods":["а","у","а","ым","е"]}]},)"
      R"("firstname":{"suffixes":[]},"middlename":{"suffixes":[]}})",
      R"({"lastname":{"suffixes":[{"gender":"male","test":"ов","mods":["а","у","а","ым","е"]}]},)"
      R"("firstname":{"suffixes":[]},"middlename":{"suffixes":[]}})",
  };
  for (const std::string& json : broken) {
    const auto result = NameDeclensionRules::Parse(json);
    EXPECT_NE(result.error, "") << json;
    // Nothing half-read is kept: the name stays as typed.
    EXPECT_EQ(Cp1251ToUtf8(result.rules.Decline(NamePart::LastName, Gender::Male, Dative,
                                                Utf8ToCp1251("Иванов"))),
              "Иванов")
        << json;
  }
  EXPECT_NE(NameGenderRules::Parse(R"({"lastname":{}})").error, "");
}

// Every name part as the npm package petrovich declines it, with the
// differences listed in scripts/gen_name_cases_fixture.js.
TEST(NameRules, AgreeWithTheFixture) {
  const auto rows = FixtureRows(QS_FIXTURES_DIR "/name_cases.tsv");
  const NameDeclensionRules& rules = BuiltInNameDeclensionRules();
  std::size_t mismatches = 0;
  for (const std::vector<std::string>& fields : rows) {
    ASSERT_EQ(fields.size(), 8u) << fields[0];
    const auto part = PartFromText(fields[0]);
    const auto gender = GenderFromText(fields[1]);
    ASSERT_TRUE(part && gender) << fields[0] << " " << fields[1];
    const std::string nominative = Utf8ToCp1251(fields[2]);
    for (int c = 0; c < 6; ++c) {
      const auto grammaticalCase = static_cast<GrammaticalCase>(c);
      const std::string got = Cp1251ToUtf8(rules.Decline(*part, *gender, grammaticalCase, nominative));
      if (got != fields[2 + c]) {
        ++mismatches;
        ADD_FAILURE() << fields[0] << " " << fields[1] << " " << fields[2] << " case " << c
                      << ": " << got << " != " << fields[2 + c];
      }
    }
  }
  EXPECT_EQ(mismatches, 0u);
  EXPECT_GE(rows.size(), 2000u);  // the whole file was read
}

}  // namespace
}  // namespace qs
