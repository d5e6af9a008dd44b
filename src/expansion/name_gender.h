// What one part of a Russian personal name tells of the person's gender,
// from the data built into the program (data/name_gender.json).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expansion/name_rules.h"

namespace qs {

class NameGenderRules {
 public:
  struct ParseResult;
  static ParseResult Parse(std::string_view utf8Json);

  // Male or Female when the part tells; nothing when it does not (an
  // androgynous name such as «Саша», or an ending no list has).
  std::optional<Gender> GenderOf(NamePart part, std::string_view word) const;

  // «оглы», «кызы» and the like: a word of its own after the father's name.
  bool IsPatronymicWord(std::string_view word) const;

 private:
  struct PartData {
    std::vector<std::pair<std::string, Gender>> words;     // lower case
    std::vector<std::pair<std::string, Gender>> suffixes;  // longest first
  };
  std::array<PartData, 3> parts_;
};

struct NameGenderRules::ParseResult {
  NameGenderRules rules;
  std::string error;
};

// The built-in data, read at first use (thread-safe).
const NameGenderRules& BuiltInNameGenderRules();

}  // namespace qs
