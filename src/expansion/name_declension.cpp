#include "expansion/name_declension.h"

#include <array>

#include "expansion/name_gender.h"

namespace qs {

namespace {

constexpr std::size_t kMostWords = 8;

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0';
}

// The view from the start of `from` to the end of `to`, both in one text.
std::string_view Span(std::string_view from, std::string_view to) {
  return {from.data(), static_cast<std::size_t>(to.data() + to.size() - from.data())};
}

bool EndsWithLower(std::string_view word, std::string_view suffix) {
  if (word.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (NameLower(word[word.size() - suffix.size() + i]) != suffix[i]) return false;
  }
  return true;
}

// Endings that make the second of two words a patronymic rather than a
// first name («Анна» ends in -на too).
bool LooksLikePatronymic(std::string_view word) {
  constexpr std::string_view kEndings[] = {"\xE8\xF7", "\xE2\xED\xE0", "\xF7\xED\xE0",
                                           "\xF8\xED\xE0"};  // ич вна чна шна
  for (const std::string_view ending : kEndings) {
    if (EndsWithLower(word, ending)) return true;
  }
  return false;
}

void AppendInitial(std::string& out, std::string_view part) {
  std::size_t begin = 0;
  for (bool first = true;; first = false) {
    const std::size_t end = part.find('-', begin);
    if (!first) out += '-';
    if (begin < part.size() && part[begin] != '-') {
      out += NameUpper(part[begin]);
      out += '.';
    }
    if (end == std::string_view::npos) return;
    begin = end + 1;
  }
}

std::optional<Gender> GenderOf(const ParsedName& name) {
  const NameGenderRules& rules = BuiltInNameGenderRules();
  if (!name.patronymicWord.empty()) {
    if (const auto g = rules.GenderOf(NamePart::MiddleName, name.patronymicWord)) return g;
  } else if (!name.patronymic.empty()) {
    if (const auto g = rules.GenderOf(NamePart::MiddleName, name.patronymic)) return g;
  }
  if (const auto g = rules.GenderOf(NamePart::FirstName, name.firstName)) return g;
  return rules.GenderOf(NamePart::LastName, name.surname);
}

Gender GenderToUse(const ParsedName& name, std::optional<Gender> knownGender) {
  if (knownGender) return *knownGender;
  return GenderOf(name).value_or(Gender::Androgynous);
}

}  // namespace

ParsedName ParseName(std::string_view value) {
  std::array<std::string_view, kMostWords> words;
  std::size_t count = 0;
  ParsedName name;
  for (std::size_t i = 0; i < value.size();) {
    if (IsSeparator(value[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < value.size() && !IsSeparator(value[end])) ++end;
    if (count == words.size()) {
      name.readable = false;
      return name;
    }
    words[count++] = value.substr(i, end - i);
    i = end;
  }
  if (count == 0) return name;

  const NameGenderRules& gender = BuiltInNameGenderRules();
  std::size_t rest = count;
  bool patronymic = false;
  if (count >= 2 && gender.IsPatronymicWord(words[count - 1])) {
    name.patronymicWord = words[count - 1];
    rest = count - 1;
    patronymic = true;
  } else if (count >= 3 || (count == 2 && LooksLikePatronymic(words[1]))) {
    patronymic = true;
  }
  if (patronymic) name.patronymic = words[--rest];
  if (rest == 0) return name;
  name.firstName = words[--rest];
  if (rest == 0) return name;
  name.surname = words[--rest];
  if (rest > 0) name.surnameParticles = Span(words[0], words[rest - 1]);
  return name;
}

std::optional<Gender> DetectGender(std::string_view value) { return GenderOf(ParseName(value)); }

std::string DeclineFullName(std::string_view value, GrammaticalCase grammaticalCase,
                            std::optional<Gender> knownGender) {
  const ParsedName name = ParseName(value);
  if (!name.readable || grammaticalCase == GrammaticalCase::Nominative) {
    return std::string(value);
  }
  const Gender gender = GenderToUse(name, knownGender);
  const NameDeclensionRules& rules = BuiltInNameDeclensionRules();
  struct Declined {
    std::string_view word;
    NamePart part;
  };
  const Declined declined[] = {
      {name.surname, NamePart::LastName},
      {name.firstName, NamePart::FirstName},
      // A patronymic with «оглы» stays as typed.
      {name.patronymicWord.empty() ? name.patronymic : std::string_view(), NamePart::MiddleName},
  };
  std::string out;
  out.reserve(value.size() + 12);
  const char* copied = value.data();
  for (const Declined& d : declined) {
    if (d.word.empty()) continue;
    out.append(copied, d.word.data());
    rules.AppendDeclined(out, d.part, gender, grammaticalCase, d.word);
    copied = d.word.data() + d.word.size();
  }
  out.append(copied, value.data() + value.size());
  return out;
}

std::string Initials(std::string_view value, GrammaticalCase grammaticalCase,
                     std::optional<Gender> knownGender) {
  const ParsedName name = ParseName(value);
  if (!name.readable) return std::string(value);
  std::string out;
  if (!name.surname.empty()) {
    if (!name.surnameParticles.empty()) {
      out.append(name.surnameParticles);
      out += ' ';
    }
    BuiltInNameDeclensionRules().AppendDeclined(out, NamePart::LastName,
                                                GenderToUse(name, knownGender),
                                                grammaticalCase, name.surname);
  }
  for (const std::string_view part : {name.firstName, name.patronymic}) {
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    AppendInitial(out, part);
  }
  return out;
}

}  // namespace qs
