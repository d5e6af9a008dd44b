#include "expansion/name_gender.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "expansion/name_rules.h"
#include "model/cp1251.h"
#include "name_fixture_words.h"

namespace qs {
namespace {

std::string VerdictText(std::optional<Gender> gender) {
  if (!gender) return "none";
  switch (*gender) {
    case Gender::Male: return "male";
    case Gender::Female: return "female";
    case Gender::Androgynous: return "androgynous";
  }
  return "?";
}

// Every surname, first name and patronymic of name_cases.tsv, with the
// gender the npm package lvovich tells from it (scripts/gen_name_genders_fixture.js).
TEST(NameGender, AgreesWithTheFixture) {
  const NameGenderRules& rules = BuiltInNameGenderRules();
  std::set<std::string> partsSeen;
  std::size_t mismatches = 0;
  for (const std::vector<std::string>& fields : FixtureRows(QS_FIXTURES_DIR "/name_genders.tsv")) {
    ASSERT_EQ(fields.size(), 3u) << fields[0];
    const auto part = PartFromText(fields[0]);
    ASSERT_TRUE(part) << fields[0];
    partsSeen.insert(fields[0]);
    const std::string got = VerdictText(rules.Verdict(*part, Utf8ToCp1251(fields[1])));
    if (got != fields[2]) {
      ++mismatches;
      ADD_FAILURE() << fields[0] << " " << fields[1] << ": " << got << " != " << fields[2];
    }
  }
  EXPECT_EQ(mismatches, 0u);
  EXPECT_EQ(partsSeen, (std::set<std::string>{"firstname", "lastname", "middlename"}));
}

// How a verdict is reached, on rules small enough to see: exceptions first,
// then suffixes; the gender whose tests fit, when only one gender's do.
TEST(NameGender, ExceptionsThenSuffixesOfOneGender) {
  const auto parsed = NameGenderRules::Parse(R"({
    "lastname": {"suffixes": {"male": ["ов", "в"], "female": ["ова"], "androgynous": ["ко"]}},
    "firstname": {
      "exceptions": {"male": ["никита", "-ага", "саша"], "female": ["саша", "нинель"],
                     "androgynous": ["женя"]},
      "suffixes": {"male": ["ель"], "female": ["а", "я"]}},
    "middlename": {"suffixes": {"male": ["ич", "оглы"], "female": ["на"]}}
  })");
  ASSERT_EQ(parsed.error, "");
  using enum NamePart;
  struct Case {
    NamePart part;
    std::string_view word;
    std::optional<Gender> verdict;
  };
  const Case cases[] = {
      {FirstName, "Никита", Gender::Male},       // an exception wins over the suffix «а»
      {FirstName, "Нинель", Gender::Female},     // ... and over «ель»
      {FirstName, "Гайдамага", Gender::Male},    // «-ага» fits the end of the name
      {FirstName, "Никитаа", Gender::Female},    // a plain exception fits only the whole name
      {FirstName, "Саша", Gender::Female},       // exceptions of two genders: the suffixes decide
      {FirstName, "Женя", Gender::Androgynous},  // both wear it, and the suffix «я» is not asked
      {FirstName, "Анна", Gender::Female},
      {FirstName, "Марсель", Gender::Male},
      {FirstName, "Любовь", std::nullopt},      // no rule fits
      {LastName, "Петров", Gender::Male},       // «ов» and «в», both male
      {LastName, "Петрова", Gender::Female},
      {LastName, "Шевченко", Gender::Androgynous},
      {LastName, "Дюма", std::nullopt},
      {MiddleName, "Петрович", Gender::Male},
      {MiddleName, "Ахмед-оглы", Gender::Male},
      // Letter case does not matter; ё stays ё.
      {LastName, "ПЕТРОВА", Gender::Female},
      {FirstName, "НИКИТА", Gender::Male},
      {FirstName, "ГАЙДАМАГА", Gender::Male},
      {FirstName, "", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string word = Utf8ToCp1251(c.word);
    EXPECT_EQ(parsed.rules.Verdict(c.part, word), c.verdict) << c.word;
    const auto told = c.verdict == Gender::Androgynous ? std::nullopt : c.verdict;
    EXPECT_EQ(parsed.rules.GenderOf(c.part, word), told) << c.word;
  }

  // Suffixes of two genders that both fit tell nothing: the longer one does
  // not win.
  const auto overlapping = NameGenderRules::Parse(R"({
    "lastname": {"suffixes": {"male": ["ов"], "female": ["ров"]}},
    "firstname": {}, "middlename": {}})");
  ASSERT_EQ(overlapping.error, "");
  EXPECT_EQ(overlapping.rules.Verdict(NamePart::LastName, Utf8ToCp1251("Петров")), std::nullopt);
  EXPECT_EQ(overlapping.rules.Verdict(NamePart::LastName, Utf8ToCp1251("Иванов")), Gender::Male);
}

// Words the built-in rules decide through the paths the fixture's names do
// not take, as lvovich 2.1.0 answers them.
TEST(NameGender, BuiltInRulesBeyondTheFixture) {
  using enum NamePart;
  struct Case {
    NamePart part;
    std::string_view word;
    std::optional<Gender> verdict;
  };
  const Case cases[] = {
      {FirstName, "Гайдамага", Gender::Male},  // the exception «-ага»
      {FirstName, "ГУЛЬБАНУ", Gender::Female},  // the exception «-бану»
      {FirstName, "НИКИТА", Gender::Male},
      {LastName, "Королёв", Gender::Male},
      {MiddleName, "Алирзаоглы", Gender::Male},
      {MiddleName, "Гейдар-гызы", Gender::Female},
      {MiddleName, "Ахмед угли", Gender::Male},
  };
  const NameGenderRules& rules = BuiltInNameGenderRules();
  for (const Case& c : cases) {
    EXPECT_EQ(rules.Verdict(c.part, Utf8ToCp1251(c.word)), c.verdict) << c.word;
  }
}

TEST(NameGender, PatronymicWordsStandAlone) {
  struct Case {
    std::string_view word;
    bool patronymicWord;
  };
  const Case cases[] = {
      {"оглы", true}, {"ОГЛЫ", true}, {"кызы", true}, {"Кызы", true}, {"гызы", true},
      {"кизи", true}, {"улы", true},  {"уулу", true}, {"угли", true},
      // Endings only: «Ли На» is a surname and a first name.
      {"на", false}, {"На", false}, {"ич", false},
      // Whole words only.
      {"Алирзаоглы", false}, {"огл", false}, {"Иван", false}, {"", false},
  };
  const NameGenderRules& rules = BuiltInNameGenderRules();
  for (const Case& c : cases) {
    EXPECT_EQ(rules.IsPatronymicWord(Utf8ToCp1251(c.word)), c.patronymicWord) << c.word;
  }
}

TEST(NameGender, BrokenRulesAreRefusedWhole) {
  const std::string_view rest = R"("firstname": {}, "middlename": {}})";
  const std::string good = std::string(R"({"lastname": {"suffixes": {"male": ["ов"]}}, )") +
                           std::string(rest);
  const auto parsed = NameGenderRules::Parse(good);
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.rules.Verdict(NamePart::LastName, Utf8ToCp1251("Иванов")), Gender::Male);

  const std::string_view lastnames[] = {
      R"({"suffixes": {"man": ["ов"]}})",            // no such gender
      R"({"endings": {"male": ["ов"]}})",            // no such list
      R"({"suffixes": ["ов"]})",                     // a list where genders belong
      R"({"suffixes": {"male": "ов"}})",             // a test where a list belongs
      R"({"suffixes": {"male": [1]}})",
      R"({"suffixes": {"male": ["ов", ""]}})",       // an empty test fits every name
      R"({"exceptions": {"male": ["-"]}})",
      R"(["ов"])",
  };
  std::vector<std::string> broken = {"{", "[]", R"({"lastname": {}, "firstname": {}})"};
  for (const std::string_view lastname : lastnames) {
    broken.push_back(std::string(R"({"lastname": )") + std::string(lastname) + ", " +
                     std::string(rest));
  }
  for (const std::string& json : broken) {
    const auto result = NameGenderRules::Parse(json);
    EXPECT_NE(result.error, "") << json;
    // Nothing half-read is kept: no part tells a gender.
    EXPECT_EQ(result.rules.Verdict(NamePart::LastName, Utf8ToCp1251("Иванов")), std::nullopt)
        << json;
  }
}

}  // namespace
}  // namespace qs
