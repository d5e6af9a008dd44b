// What one part of a Russian personal name tells of the person's gender,
// from the rules built into the program (data/lvovich/gender_rules.json).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expansion/name_rules.h"

namespace qs {

class NameGenderRules {
 public:
  // The rules as the JSON file has them (UTF-8), in Windows-1251 from here
  // on. An empty error means the rules were read.
  struct ParseResult;
  static ParseResult Parse(std::string_view utf8Json);

  // What the rules say of one part: Male or Female; Androgynous for a name
  // both wear («Саша», «Шевченко»); nothing when no rule fits, or rules of
  // two genders fit alike.
  std::optional<Gender> Verdict(NamePart part, std::string_view word) const;

  // Male or Female when the part tells; nothing otherwise.
  std::optional<Gender> GenderOf(NamePart part, std::string_view word) const;

  // «оглы», «кызы» and the like: a word of its own after the father's name.
  bool IsPatronymicWord(std::string_view word) const;

 private:
  // The tests of one list (exceptions or suffixes), grouped by their last
  // byte so that a word meets only the tests that can fit it.
  struct TestIndex {
    struct Test {
      std::string text;  // lower case
      Gender gender = Gender::Androgynous;
      bool ending = false;  // fits the end of the word, not only the whole word
    };
    std::vector<Test> tests;
    std::array<std::uint32_t, 257> start{};  // tests ending in byte b: [start[b], start[b+1])
  };
  struct PartRules {
    TestIndex exceptions;
    TestIndex suffixes;
  };

  static std::optional<Gender> Match(const TestIndex& index, std::string_view word);

  std::array<PartRules, 3> parts_;
};

struct NameGenderRules::ParseResult {
  NameGenderRules rules;
  std::string error;
};

// The built-in rules, read at first use (thread-safe). Should they fail to
// read, which the unit tests rule out, no part tells a gender.
const NameGenderRules& BuiltInNameGenderRules();

}  // namespace qs
