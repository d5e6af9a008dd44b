#include "expansion/name_rules.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "expansion/embedded_name_data.h"
#include "model/cp1251.h"

namespace qs {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kPartKeys[] = {"lastname", "firstname", "middlename"};

bool GenderFromText(const std::string& text, Gender& gender) {
  if (text == "male") gender = Gender::Male;
  else if (text == "female") gender = Gender::Female;
  else if (text == "androgynous") gender = Gender::Androgynous;
  else return false;
  return true;
}

// A rule of `ruleGender` serves a person of `asked` gender.
bool Serves(Gender ruleGender, Gender asked) {
  return ruleGender == Gender::Androgynous || ruleGender == asked;
}

bool EndsWith(std::string_view word, std::string_view suffix) {
  return word.size() >= suffix.size() &&
         word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

char NameLower(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) return static_cast<char>(b + 0x20);
  if (b == 0xA8) return static_cast<char>(0xB8);  // Ё
  return c;
}

char NameUpper(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'a' && b <= 'z') || b >= 0xE0) return static_cast<char>(b - 0x20);
  if (b == 0xB8) return static_cast<char>(0xA8);  // ё
  return c;
}

bool IsNameUpper(char c) { return NameLower(c) != c; }
bool IsNameLower(char c) { return NameUpper(c) != c; }

NameDeclensionRules::ParseResult NameDeclensionRules::Parse(std::string_view utf8Json) {
  ParseResult result;
  const Json root = Json::parse(utf8Json.begin(), utf8Json.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    result.error = "the name rules are not a JSON object";
    return result;
  }
  // Fills result.rules; returns with result.error set at the first fault.
  const auto read = [&root, &result] {
    for (std::size_t p = 0; p < std::size(kPartKeys); ++p) {
      const std::string key(kPartKeys[p]);
      if (!root.contains(key)) {
        result.error = "the name rules have no " + key;
        return;
      }
      const Json& part = root.at(key);
      PartRules& out = result.rules.parts_[p];
      for (const bool exceptions : {true, false}) {
        const char* listKey = exceptions ? "exceptions" : "suffixes";
        if (!part.contains(listKey)) continue;
        if (!part.at(listKey).is_array()) {
          result.error = key + ": " + listKey + " is not a list";
          return;
        }
        std::array<std::vector<TestIndex::Test>, 3> byGender;
        for (const Json& rule : part.at(listKey)) {
          if (!rule.at("test").is_array()) {
            result.error = key + ": a rule's test is not a list";
            return;
          }
          Rule parsed;
          if (!GenderFromText(rule.at("gender").get<std::string>(), parsed.gender)) {
            result.error = key + ": unknown gender " + rule.at("gender").dump();
            return;
          }
          const Json& mods = rule.at("mods");
          if (!mods.is_array() || mods.size() != parsed.mods.size()) {
            result.error = key + ": a rule needs five mods";
            return;
          }
          for (std::size_t i = 0; i < parsed.mods.size(); ++i) {
            parsed.mods[i] = Utf8ToCp1251(mods[i].get<std::string>());
          }
          if (rule.contains("tags")) {
            for (const Json& tag : rule.at("tags")) {
              if (tag.get<std::string>() == "first_word") parsed.firstWordOnly = true;
            }
          }
          if (out.rules.size() >= 0xFFFF) {
            result.error = key + ": too many rules";
            return;
          }
          const auto index = static_cast<std::uint16_t>(out.rules.size());
          out.rules.push_back(parsed);
          for (const Json& test : rule.at("test")) {
            std::string text = Utf8ToCp1251(test.get<std::string>());
            if (text.empty()) {
              result.error = key + ": an empty test";
              return;
            }
            for (char& c : text) c = NameLower(c);
            for (const Gender asked : {Gender::Male, Gender::Female, Gender::Androgynous}) {
              if (Serves(parsed.gender, asked)) {
                byGender[static_cast<int>(asked)].push_back({text, index});
              }
            }
          }
        }
        for (int g = 0; g < 3; ++g) {
          TestIndex& index = (exceptions ? out.exceptions : out.suffixes)[g];
          auto& tests = byGender[g];
          std::stable_sort(tests.begin(), tests.end(), [](const auto& a, const auto& b) {
            return static_cast<unsigned char>(a.text.back()) <
                   static_cast<unsigned char>(b.text.back());
          });
          index.tests = std::move(tests);
          std::size_t t = 0;
          for (int b = 0; b < 256; ++b) {
            index.start[b] = static_cast<std::uint32_t>(t);
            while (t < index.tests.size() &&
                   static_cast<unsigned char>(index.tests[t].text.back()) == b) {
              ++t;
            }
          }
          index.start[256] = static_cast<std::uint32_t>(t);
        }
      }
    }
  };
  try {
    read();
  } catch (const Json::exception& e) {
    result.error = std::string("the name rules do not read: ") + e.what();
  }
  if (!result.error.empty()) result.rules = NameDeclensionRules{};  // none or all
  return result;
}

const NameDeclensionRules::Rule* NameDeclensionRules::FindRule(const PartRules& rules,
                                                              Gender gender,
                                                              std::string_view lowerWord,
                                                              bool firstOfHyphenated) const {
  if (lowerWord.empty()) return nullptr;
  const auto last = static_cast<unsigned char>(lowerWord.back());
  const int g = static_cast<int>(gender);
  for (const bool exceptions : {true, false}) {
    const TestIndex& index = (exceptions ? rules.exceptions : rules.suffixes)[g];
    for (std::uint32_t t = index.start[last]; t < index.start[last + 1]; ++t) {
      const TestIndex::Test& test = index.tests[t];
      const Rule& rule = rules.rules[test.rule];
      if (rule.firstWordOnly && !firstOfHyphenated) continue;
      if (exceptions ? lowerWord == test.text : EndsWith(lowerWord, test.text)) return &rule;
    }
  }
  return nullptr;
}

// The ending a rule writes takes the word's letter case when the word is in
// capitals («ПЕТРОВА» gives «ПЕТРОВОЙ»); otherwise it is written as the rules
// have it, in small letters.
void NameDeclensionRules::AppendDeclinedWord(std::string& out, NamePart part, Gender gender,
                                             GrammaticalCase grammaticalCase,
                                             std::string_view word,
                                             bool firstOfHyphenated) const {
  char lower[64];
  if (grammaticalCase == GrammaticalCase::Nominative || word.empty() ||
      word.size() > sizeof lower) {  // no name is that long
    out.append(word);
    return;
  }
  int upperLetters = 0;
  int lowerLetters = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    lower[i] = NameLower(word[i]);
    if (lower[i] != word[i]) ++upperLetters;
    else if (IsNameLower(word[i])) ++lowerLetters;
  }
  const Rule* rule = FindRule(parts_[static_cast<int>(part)], gender,
                              std::string_view(lower, word.size()), firstOfHyphenated);
  const std::size_t start = out.size();
  out.append(word);
  if (rule == nullptr) return;
  const bool capitals = upperLetters >= 2 && lowerLetters == 0;
  for (const char c : rule->mods[static_cast<int>(grammaticalCase) - 1]) {
    if (c == '.') continue;
    if (c == '-') {
      if (out.size() > start) out.pop_back();
    } else {
      out += capitals ? NameUpper(c) : c;
    }
  }
}

void NameDeclensionRules::AppendDeclined(std::string& out, NamePart part, Gender gender,
                                         GrammaticalCase grammaticalCase,
                                         std::string_view value) const {
  std::size_t begin = 0;
  for (bool first = true;; first = false) {
    const std::size_t end = value.find('-', begin);
    if (first && end == std::string_view::npos) {
      AppendDeclinedWord(out, part, gender, grammaticalCase, value);
      return;
    }
    const std::string_view side =
        value.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    AppendDeclinedWord(out, part, gender, grammaticalCase, side, first);
    if (end == std::string_view::npos) return;
    out += '-';
    begin = end + 1;
  }
}

std::string NameDeclensionRules::Decline(NamePart part, Gender gender,
                                         GrammaticalCase grammaticalCase,
                                         std::string_view value) const {
  std::string out;
  out.reserve(value.size() + 8);
  AppendDeclined(out, part, gender, grammaticalCase, value);
  return out;
}

const NameDeclensionRules& BuiltInNameDeclensionRules() {
  static const NameDeclensionRules rules =
      NameDeclensionRules::Parse(embedded::NameRulesJson()).rules;
  return rules;
}

}  // namespace qs
