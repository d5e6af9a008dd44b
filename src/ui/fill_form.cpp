#include "ui/fill_form.h"

#include <algorithm>

#include "expansion/name_declension.h"
#include "expansion/stored_text.h"

namespace qs {
namespace {

std::optional<std::size_t> PositionOf(const std::vector<std::string>& choices,
                                      std::string_view choice) {
  const auto found = std::find(choices.begin(), choices.end(), choice);
  if (found == choices.end()) return std::nullopt;
  return static_cast<std::size_t>(found - choices.begin());
}

}  // namespace

std::optional<FieldValues> FillForm::Run(std::string_view menuText,
                                         const std::vector<FormField>& fields, ScreenPoint at) {
  result_.reset();
  if (fields.empty()) return FieldValues{};
  fields_ = fields;
  std::vector<FormInput> inputs;
  inputs.reserve(fields_.size());
  for (const FormField& field : fields_) {
    FormInput input{ShownFromStored(field.name), {}, field.agreesGender};
    for (const std::string& choice : field.choices) input.choices.push_back(ShownFromStored(choice));
    inputs.push_back(std::move(input));
  }
  view_.Build(ShownFromStored(menuText), inputs);
  for (std::size_t i = 0; i < fields_.size(); ++i) ShowInitialValue(i);
  view_.FocusInput(0);
  open_ = true;
  view_.ShowModal(at);
  open_ = false;
  return std::move(result_);
}

void FillForm::ShowInitialValue(std::size_t input) {
  const FormField& field = fields_[input];
  const std::optional<FieldValue> last = memory_.Last(field.name);
  if (field.choices.empty()) {
    view_.SetText(input, ShownFromStored(last ? last->text : field.defaultValue));
  } else {
    std::optional<std::size_t> choice;
    if (last) choice = PositionOf(field.choices, last->text);
    if (!choice) choice = PositionOf(field.choices, field.defaultValue);
    view_.SelectChoice(input, choice.value_or(0));
  }
  if (!field.agreesGender) return;
  // The gender chosen last time comes back with the same value only: for
  // another person it would be a guess.
  if (last && last->gender && last->text == StoredText(input)) view_.ChooseGender(input, last->gender);
  view_.ShowGenderChoice(input, AsksGenderNow(input));
}

std::string FillForm::StoredText(std::size_t input) const {
  const FormField& field = fields_[input];
  if (field.choices.empty()) return StoredFromUtf8(view_.Text(input));
  const std::size_t choice = view_.SelectedChoice(input).value_or(0);
  return choice < field.choices.size() ? field.choices[choice] : field.choices.front();
}

bool FillForm::AsksGenderNow(std::size_t input) const {
  if (!fields_[input].agreesGender) return false;
  const std::optional<Gender> told = DetectGender(StoredText(input));
  return !told || *told == Gender::Androgynous;
}

void FillForm::InputChanged(std::size_t input) {
  if (!open_ || input >= fields_.size() || !fields_[input].agreesGender) return;
  view_.ShowGenderChoice(input, AsksGenderNow(input));
}

// Neither «м» nor «ж» is chosen for the user: the choice shows only when
// the value cannot tell, and a wrong guess would be typed into a letter
// unnoticed. Enter without a choice takes the user to it instead.
void FillForm::Confirm() {
  if (!open_) return;
  FieldValues values;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    FieldValue value{StoredText(i), std::nullopt};
    if (AsksGenderNow(i)) {
      value.gender = view_.ChosenGender(i);
      if (!value.gender) {
        view_.FocusGenderChoice(i);
        return;
      }
    }
    values.insert_or_assign(fields_[i].name, std::move(value));
  }
  memory_.Remember(values);
  result_ = std::move(values);
  open_ = false;
  view_.Close();
}

void FillForm::Cancel() {
  if (!open_) return;
  open_ = false;
  view_.Close();
}

}  // namespace qs
