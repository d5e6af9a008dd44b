// FieldsOf and FillFields: the form a text asks for, and the text it gives.
#include "expansion/form_fields.h"

#include <algorithm>

#include "expansion/field_tag.h"
#include "expansion/name_declension.h"
#include "expansion/stored_text.h"
#include "expansion/tag_scanner.h"
#include "model/cp1251.h"

namespace qs {

namespace {

void AppendWritten(std::string& out, std::string_view tagName) {
  out += '[';
  out += tagName;
  out += ']';
}

// Text from the entry itself (a gender word) that must type as written:
// no "]" can be in it, so "[" alone could open a tag.
void AppendWithoutTags(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '[') {
      out += "[U+005B]";
    } else {
      out.push_back(c);
    }
  }
}

// A value types what the form showed: a character stored as [U+XXXX]
// stays one, and every other "[" — of «[TAB]», of «[Запись:…]», of a
// «[U+0041]» the user typed as such — becomes [U+005B], so no part of it
// is ever carried out as a tag.
void AppendLiterally(std::string& out, std::string_view storedValue) {
  const std::string shown = ShownFromStored(storedValue);
  for (std::size_t i = 0; i < shown.size();) {
    const char32_t c = cp1251_detail::NextCodePoint(shown, i);
    const int byte = cp1251_detail::ByteOf(c);
    if (byte == '[' || byte < 0) {
      out += UnicodeTag(c);
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
}

// A gender the form asked for; «м / ж» gives only these two.
std::optional<Gender> Chosen(const FieldValue& value) {
  if (value.gender == Gender::Male || value.gender == Gender::Female) return value.gender;
  return std::nullopt;
}

// Missing values are those the form never had; they fill in as the form
// would have started: the default, or the first choice.
class ValueSource {
 public:
  ValueSource(std::string_view text, const FieldValues& values) : text_(text), values_(values) {}

  FieldValue Of(std::string_view name) {
    if (const auto found = values_.find(name); found != values_.end()) return found->second;
    if (!fields_) fields_ = FieldsOf(text_);
    const auto field = std::find_if(fields_->begin(), fields_->end(),
                                     [&](const FormField& f) { return f.name == name; });
    if (field == fields_->end()) return {};
    return {field->choices.empty() ? field->defaultValue : field->choices.front()};
  }

 private:
  std::string_view text_;
  const FieldValues& values_;
  std::optional<std::vector<FormField>> fields_;
};

void AppendFieldValue(std::string& out, const FieldTag& tag, const FieldValue& value) {
  if (tag.initials) {
    AppendLiterally(out, Initials(value.text, tag.declineTo.value_or(GrammaticalCase::Nominative),
                                  Chosen(value)));
  } else if (tag.declineTo) {
    AppendLiterally(out, DeclineFullName(value.text, *tag.declineTo, Chosen(value)));
  } else {
    AppendLiterally(out, value.text);
  }
}

// The form's answer first; else what the value tells; else the man's word,
// as the form asks «м / ж» only when the value tells nothing and a missing
// answer is the first of the two.
void AppendGenderWord(std::string& out, const FieldTag& tag, const FieldValue& value) {
  std::optional<Gender> gender = Chosen(value);
  if (!gender) gender = DetectGender(value.text);
  AppendWithoutTags(out, gender == Gender::Female ? tag.womanWord : tag.manWord);
}

}  // namespace

// The first [Поле:] or [Выбор:] of a name decides whether it is a drop-down
// list; a [Род:] decides nothing of that. A later [Выбор:] of a plain
// field adds no list. A plain field's default is the first one given.
std::vector<FormField> FieldsOf(std::string_view expandedText) {
  std::vector<FormField> fields;
  std::vector<bool> kindDecided;
  TagScanner scanner(expandedText);
  while (const std::optional<Segment> segment = scanner.Next()) {
    if (segment->kind != Segment::Kind::Tag) continue;
    const std::optional<FieldTag> tag = ParseFieldTag(segment->text);
    if (!tag) continue;
    auto found = std::find_if(fields.begin(), fields.end(),
                              [&](const FormField& f) { return f.name == tag->name; });
    if (found == fields.end()) {
      fields.push_back(FormField{std::string(tag->name)});
      kindDecided.push_back(false);
      found = fields.end() - 1;
    }
    FormField& field = *found;
    const std::size_t index = static_cast<std::size_t>(found - fields.begin());
    switch (tag->kind) {
      case FieldTag::Kind::Gender:
        field.agreesGender = true;
        break;
      case FieldTag::Kind::Choice:
        if (!kindDecided[index]) field.choices.assign(tag->choices.begin(), tag->choices.end());
        kindDecided[index] = true;
        break;
      case FieldTag::Kind::Field:
        kindDecided[index] = true;
        if (field.choices.empty() && field.defaultValue.empty()) {
          field.defaultValue = tag->defaultValue;
        }
        break;
    }
  }
  return fields;
}

std::string FillFields(std::string_view expandedText, const FieldValues& values) {
  std::string out;
  out.reserve(expandedText.size());
  ValueSource source(expandedText, values);
  TagScanner scanner(expandedText);
  while (const std::optional<Segment> segment = scanner.Next()) {
    if (segment->kind == Segment::Kind::Literal) {
      out += segment->text;
      continue;
    }
    const std::optional<FieldTag> tag = ParseFieldTag(segment->text);
    if (!tag) {
      AppendWritten(out, segment->text);
    } else if (tag->kind == FieldTag::Kind::Gender) {
      AppendGenderWord(out, *tag, source.Of(tag->name));
    } else {
      AppendFieldValue(out, *tag, source.Of(tag->name));
    }
  }
  return out;
}

}  // namespace qs
