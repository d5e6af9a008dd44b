#include "expansion/field_tag.h"

#include "model/cp1251.h"

namespace qs {

namespace {

constexpr std::size_t kMaxNameLength = 40;

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool StripPrefix(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// The trimmed name, or none when it breaks the rules. "|" never reaches
// here: the callers split at it first.
std::optional<std::string_view> FieldName(std::string_view raw) {
  const std::string_view name = TrimSpaces(raw);
  if (name.empty() || name.size() > kMaxNameLength) return std::nullopt;
  for (const char c : name) {
    // A line break or tab in a name is a tag broken by accident, and no
    // label could show it.
    if (c == '=' || c == '|' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  return name;
}

// The parts of `s` between "|"; one part when there is none.
std::vector<std::string_view> SplitAtBars(std::string_view s) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t bar = s.find('|');
    parts.push_back(s.substr(0, bar));
    if (bar == std::string_view::npos) return parts;
    s.remove_prefix(bar + 1);
  }
}

std::optional<GrammaticalCase> CaseOption(std::string_view word) {
  struct Row {
    std::string_view word;
    GrammaticalCase grammaticalCase;
  };
  static constexpr Row kCases[] = {
      {"родительный"_cp1251, GrammaticalCase::Genitive},
      {"дательный"_cp1251, GrammaticalCase::Dative},
      {"винительный"_cp1251, GrammaticalCase::Accusative},
      {"творительный"_cp1251, GrammaticalCase::Instrumental},
      {"предложный"_cp1251, GrammaticalCase::Prepositional},
  };
  for (const Row& row : kCases) {
    if (row.word == word) return row.grammaticalCase;
  }
  return std::nullopt;
}

std::optional<FieldTag> ParseField(std::string_view body) {
  const std::vector<std::string_view> parts = SplitAtBars(body);
  FieldTag tag;
  tag.kind = FieldTag::Kind::Field;
  std::string_view head = parts.front();
  if (const std::size_t equals = head.find('='); equals != std::string_view::npos) {
    tag.defaultValue = head.substr(equals + 1);
    head = head.substr(0, equals);
  }
  const auto name = FieldName(head);
  if (!name) return std::nullopt;
  tag.name = *name;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string_view option = TrimSpaces(parts[i]);
    if (option == "инициалы"_cp1251) {
      if (tag.initials) return std::nullopt;
      tag.initials = true;
    } else if (const auto grammaticalCase = CaseOption(option)) {
      if (tag.declineTo) return std::nullopt;
      tag.declineTo = grammaticalCase;
    } else {
      return std::nullopt;
    }
  }
  return tag;
}

std::optional<FieldTag> ParseChoice(std::string_view body) {
  std::vector<std::string_view> parts = SplitAtBars(body);
  if (parts.size() < 2) return std::nullopt;
  const auto name = FieldName(parts.front());
  if (!name) return std::nullopt;
  FieldTag tag;
  tag.kind = FieldTag::Kind::Choice;
  tag.name = *name;
  tag.choices.assign(parts.begin() + 1, parts.end());
  for (const std::string_view choice : tag.choices) {
    if (choice.empty()) return std::nullopt;
  }
  return tag;
}

std::optional<FieldTag> ParseGender(std::string_view body) {
  const std::vector<std::string_view> parts = SplitAtBars(body);
  if (parts.size() != 3) return std::nullopt;
  const auto name = FieldName(parts[0]);
  if (!name) return std::nullopt;
  FieldTag tag;
  tag.kind = FieldTag::Kind::Gender;
  tag.name = *name;
  tag.manWord = parts[1];
  tag.womanWord = parts[2];
  return tag;
}

}  // namespace

std::optional<FieldTag> ParseFieldTag(std::string_view tagName) {
  if (StripPrefix(tagName, "Поле:"_cp1251)) return ParseField(tagName);
  if (StripPrefix(tagName, "Выбор:"_cp1251)) return ParseChoice(tagName);
  if (StripPrefix(tagName, "Род:"_cp1251)) return ParseGender(tagName);
  return std::nullopt;
}

std::optional<std::string_view> NestedEntryName(std::string_view tagName) {
  if (!StripPrefix(tagName, "Запись:"_cp1251) || tagName.empty()) return std::nullopt;
  return tagName;
}

}  // namespace qs
