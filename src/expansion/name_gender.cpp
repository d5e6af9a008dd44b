#include "expansion/name_gender.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "expansion/embedded_name_data.h"
#include "model/cp1251.h"

namespace qs {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kPartKeys[] = {"lastname", "firstname", "middlename"};
constexpr std::pair<const char*, Gender> kGenders[] = {
    {"male", Gender::Male}, {"female", Gender::Female}, {"androgynous", Gender::Androgynous}};

std::string LowerName(std::string_view utf8) {
  std::string text = Utf8ToCp1251(utf8);
  for (char& c : text) c = NameLower(c);
  return text;
}

}  // namespace

NameGenderRules::ParseResult NameGenderRules::Parse(std::string_view utf8Json) {
  ParseResult result;
  const Json root = Json::parse(utf8Json.begin(), utf8Json.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    result.error = "the gender data is not a JSON object";
    return result;
  }
  try {
    for (std::size_t p = 0; p < std::size(kPartKeys); ++p) {
      const std::string key(kPartKeys[p]);
      if (!root.contains(key)) throw std::runtime_error("no " + key);
      PartData& out = result.rules.parts_[p];
      for (const auto& [genderKey, gender] : kGenders) {
        const Json& data = root.at(key).at(genderKey);
        for (const Json& word : data.at("words")) {
          out.words.emplace_back(LowerName(word.get<std::string>()), gender);
        }
        for (const Json& suffix : data.at("suffixes")) {
          out.suffixes.emplace_back(LowerName(suffix.get<std::string>()), gender);
        }
      }
      std::stable_sort(out.suffixes.begin(), out.suffixes.end(),
                       [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    }
  } catch (const std::exception& e) {
    result.rules = NameGenderRules{};
    result.error = std::string("the gender data does not read: ") + e.what();
  }
  return result;
}

std::optional<Gender> NameGenderRules::GenderOf(NamePart part, std::string_view word) const {
  char buffer[64];
  if (word.empty() || word.size() > sizeof buffer) return std::nullopt;
  for (std::size_t i = 0; i < word.size(); ++i) buffer[i] = NameLower(word[i]);
  const std::string_view lower(buffer, word.size());
  const PartData& data = parts_[static_cast<int>(part)];
  std::optional<Gender> found;
  const auto match = std::find_if(data.words.begin(), data.words.end(),
                                  [&](const auto& w) { return w.first == lower; });
  if (match != data.words.end()) {
    found = match->second;
  } else {
    for (const auto& [suffix, gender] : data.suffixes) {
      if (lower.size() >= suffix.size() &&
          lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0) {
        found = gender;
        break;
      }
    }
  }
  if (found == Gender::Androgynous) return std::nullopt;
  return found;
}

bool NameGenderRules::IsPatronymicWord(std::string_view word) const {
  const auto& words = parts_[static_cast<int>(NamePart::MiddleName)].words;
  return std::any_of(words.begin(), words.end(), [word](const auto& w) {
    return w.first.size() == word.size() &&
           std::equal(word.begin(), word.end(), w.first.begin(),
                      [](char a, char b) { return NameLower(a) == b; });
  });
}

const NameGenderRules& BuiltInNameGenderRules() {
  static const NameGenderRules rules = NameGenderRules::Parse(embedded::NameGenderJson()).rules;
  return rules;
}

}  // namespace qs
