#include "expansion/name_gender.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "expansion/embedded_name_data.h"
#include "model/cp1251.h"

namespace qs {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kPartKeys[] = {"lastname", "firstname", "middlename"};
constexpr std::pair<std::string_view, Gender> kGenders[] = {
    {"male", Gender::Male}, {"female", Gender::Female}, {"androgynous", Gender::Androgynous}};

// The word's last `text.size()` bytes, lower-cased, are `text`.
bool EndsWithLower(std::string_view word, std::string_view text) {
  if (word.size() < text.size()) return false;
  const std::size_t from = word.size() - text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (NameLower(word[from + i]) != text[i]) return false;
  }
  return true;
}

unsigned GenderBit(Gender gender) { return 1u << static_cast<unsigned>(gender); }

}  // namespace

NameGenderRules::ParseResult NameGenderRules::Parse(std::string_view utf8Json) {
  ParseResult result;
  const Json root = Json::parse(utf8Json.begin(), utf8Json.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    result.error = "the gender rules are not a JSON object";
    return result;
  }
  // Fills result.rules; returns with result.error set at the first fault.
  // Unknown keys are refused: a new layout must be read on purpose.
  const auto read = [&root, &result] {
    for (std::size_t p = 0; p < std::size(kPartKeys); ++p) {
      const std::string key(kPartKeys[p]);
      if (!root.contains(key) || !root.at(key).is_object()) {
        result.error = "the gender rules have no " + key;
        return;
      }
      for (const auto& [listKey, lists] : root.at(key).items()) {
        const bool exceptions = listKey == "exceptions";
        if (!exceptions && listKey != "suffixes") {
          result.error = key + ": unknown list " + listKey;
          return;
        }
        if (!lists.is_object()) {
          result.error = key + "." + listKey + " is not an object";
          return;
        }
        TestIndex& index = exceptions ? result.rules.parts_[p].exceptions
                                      : result.rules.parts_[p].suffixes;
        for (const auto& [genderKey, tests] : lists.items()) {
          const auto gender = std::find_if(std::begin(kGenders), std::end(kGenders),
                                           [&](const auto& g) { return g.first == genderKey; });
          if (gender == std::end(kGenders) || !tests.is_array()) {
            result.error = key + "." + listKey + ": " + genderKey + " is no gender's list";
            return;
          }
          for (const Json& test : tests) {
            if (!test.is_string()) {
              result.error = key + "." + listKey + "." + genderKey + ": a test is not text";
              return;
            }
            std::string text = Utf8ToCp1251(test.get<std::string>());
            // An exception written «-ага» fits the end of a name, as a suffix does.
            const bool ending = !exceptions || (!text.empty() && text[0] == '-');
            if (exceptions && ending) text.erase(0, 1);
            if (text.empty()) {
              result.error = key + "." + listKey + "." + genderKey + ": an empty test";
              return;
            }
            for (char& c : text) c = NameLower(c);
            index.tests.push_back({std::move(text), gender->second, ending});
          }
        }
      }
    }
  };
  read();
  if (!result.error.empty()) {
    result.rules = NameGenderRules{};
    return result;
  }
  for (PartRules& part : result.rules.parts_) {
    for (TestIndex* index : {&part.exceptions, &part.suffixes}) {
      const auto lastByte = [](const TestIndex::Test& t) {
        return static_cast<unsigned char>(t.text.back());
      };
      std::stable_sort(index->tests.begin(), index->tests.end(),
                       [&](const auto& a, const auto& b) { return lastByte(a) < lastByte(b); });
      std::size_t t = 0;
      for (std::size_t b = 0; b <= 256; ++b) {
        while (t < index->tests.size() && lastByte(index->tests[t]) < b) ++t;
        index->start[b] = static_cast<std::uint32_t>(t);
      }
    }
  }
  return result;
}

// The gender of the tests that fit, when they are all of one gender; the
// order of the tests does not matter, nor does a longer test win.
std::optional<Gender> NameGenderRules::Match(const TestIndex& index, std::string_view word) {
  const auto last = static_cast<unsigned char>(NameLower(word.back()));
  unsigned fitting = 0;
  for (std::uint32_t i = index.start[last]; i < index.start[last + 1]; ++i) {
    const TestIndex::Test& test = index.tests[i];
    if (!test.ending && test.text.size() != word.size()) continue;
    if (EndsWithLower(word, test.text)) fitting |= GenderBit(test.gender);
  }
  for (const auto& [key, gender] : kGenders) {
    if (fitting == GenderBit(gender)) return gender;
  }
  return std::nullopt;
}

std::optional<Gender> NameGenderRules::Verdict(NamePart part, std::string_view word) const {
  if (word.empty()) return std::nullopt;
  const PartRules& rules = parts_[static_cast<int>(part)];
  if (const auto gender = Match(rules.exceptions, word)) return gender;
  return Match(rules.suffixes, word);
}

std::optional<Gender> NameGenderRules::GenderOf(NamePart part, std::string_view word) const {
  const auto gender = Verdict(part, word);
  if (gender == Gender::Androgynous) return std::nullopt;
  return gender;
}

// The patronymic endings that are written as a word of their own. -ич and
// -на never stand alone, so «Ли На» stays a surname and a first name.
bool NameGenderRules::IsPatronymicWord(std::string_view word) const {
  if (word.size() <= 2) return false;
  const PartRules& rules = parts_[static_cast<int>(NamePart::MiddleName)];
  for (const TestIndex* index : {&rules.exceptions, &rules.suffixes}) {
    for (const TestIndex::Test& test : index->tests) {
      if (test.ending && test.text.size() == word.size() && EndsWithLower(word, test.text)) {
        return true;
      }
    }
  }
  return false;
}

const NameGenderRules& BuiltInNameGenderRules() {
  static const NameGenderRules rules = NameGenderRules::Parse(embedded::NameGenderJson()).rules;
  return rules;
}

}  // namespace qs
