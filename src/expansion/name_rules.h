// Declension rules for the parts of a Russian personal name, read from the
// rule set built into the program (data/petrovich/rules.json).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

enum class GrammaticalCase { Nominative, Genitive, Dative, Accusative, Instrumental, Prepositional };

// Androgynous: the person's gender is not known, and only the rules that
// hold for both apply.
enum class Gender { Male, Female, Androgynous };

enum class NamePart { LastName, FirstName, MiddleName };

class NameDeclensionRules {
 public:
  // The rules as the JSON file has them (UTF-8), in Windows-1251 from here
  // on. An empty error means the rules were read.
  struct ParseResult;
  static ParseResult Parse(std::string_view utf8Json);

  // One part of a name in the given case, each side of a hyphen declined on
  // its own; a word no rule fits comes back unchanged.
  std::string Decline(NamePart part, Gender gender, GrammaticalCase grammaticalCase,
                      std::string_view value) const;
  void AppendDeclined(std::string& out, NamePart part, Gender gender,
                      GrammaticalCase grammaticalCase, std::string_view value) const;

 private:
  struct Rule {
    Gender gender = Gender::Androgynous;
    bool firstWordOnly = false;
    std::array<std::string, 5> mods;  // genitive .. prepositional
  };
  // Tests of the rules that apply to one asked gender, grouped by their last
  // byte so that a word is compared only with the tests that can match it;
  // within a group they keep the order of the rules.
  struct TestIndex {
    struct Test {
      std::string text;  // lower case
      std::uint16_t rule = 0;
    };
    std::vector<Test> tests;
    std::array<std::uint32_t, 257> start{};  // tests ending in byte b: [start[b], start[b+1])
  };
  struct PartRules {
    std::vector<Rule> rules;
    std::array<TestIndex, 3> exceptions;  // by asked gender
    std::array<TestIndex, 3> suffixes;
  };

  // `firstOfHyphenated` lets the rules kept for the first side of a
  // hyphenated word apply.
  void AppendDeclinedWord(std::string& out, NamePart part, Gender gender,
                          GrammaticalCase grammaticalCase, std::string_view word,
                          bool firstOfHyphenated = false) const;
  const Rule* FindRule(const PartRules& rules, Gender gender, std::string_view lowerWord,
                       bool firstOfHyphenated) const;

  std::array<PartRules, 3> parts_;
};

struct NameDeclensionRules::ParseResult {
  NameDeclensionRules rules;
  std::string error;
};

// The built-in rules, read at first use (thread-safe). Should they fail to
// read, which the unit tests rule out, no rule applies and names stay as
// typed.
const NameDeclensionRules& BuiltInNameDeclensionRules();

// Letter case of Windows-1251 Cyrillic and Latin letters; ё stays distinct
// from е, as the rules tell them apart.
char NameLower(char c);
char NameUpper(char c);
bool IsNameUpper(char c);
bool IsNameLower(char c);

}  // namespace qs
