#include "fake_fill_form_view.h"

#include <gtest/gtest.h>

namespace qs::test {

void FakeFillFormView::Build(std::string_view newTitle, const std::vector<FormInput>& made) {
  ++built;
  title = newTitle;
  inputs.clear();
  for (const FormInput& input : made) inputs.push_back({input, {}, {}, false, {}});
}

std::string FakeFillFormView::Text(std::size_t input) const {
  const Input& in = inputs.at(input);
  if (in.made.choices.empty()) return in.text;
  return in.choice ? in.made.choices.at(*in.choice) : std::string();
}

void FakeFillFormView::SetText(std::size_t input, std::string_view utf8) {
  Input& in = inputs.at(input);
  EXPECT_TRUE(in.made.choices.empty()) << "a drop-down list takes no text, input " << input;
  in.text = utf8;
}

void FakeFillFormView::SelectChoice(std::size_t input, std::size_t choice) {
  Input& in = inputs.at(input);
  EXPECT_LT(choice, in.made.choices.size()) << "input " << input;
  in.choice = choice;
}

std::optional<std::size_t> FakeFillFormView::SelectedChoice(std::size_t input) const {
  return inputs.at(input).choice;
}

void FakeFillFormView::ShowGenderChoice(std::size_t input, bool shown) {
  Input& in = inputs.at(input);
  EXPECT_TRUE(in.made.asksGender) << "no gender choice under input " << input;
  in.genderShown = shown;
}

std::optional<Gender> FakeFillFormView::ChosenGender(std::size_t input) const {
  return inputs.at(input).gender;
}

void FakeFillFormView::ChooseGender(std::size_t input, std::optional<Gender> gender) {
  inputs.at(input).gender = gender;
}

void FakeFillFormView::FocusInput(std::size_t input) {
  focus = "input " + std::to_string(input);
  focusedTextSelected = true;
}

void FakeFillFormView::FocusGenderChoice(std::size_t input) {
  EXPECT_TRUE(inputs.at(input).genderShown) << "focus to a hidden gender choice";
  focus = "gender " + std::to_string(input);
  focusedTextSelected = false;
}

void FakeFillFormView::ShowModal(ScreenPoint at) {
  open = true;
  ++shown;
  shownAt = at;
  if (whileOpen) whileOpen();
  // The real window would wait for the user for ever.
  EXPECT_FALSE(open) << "the test left the form open";
  open = false;
}

void FakeFillFormView::Type(std::size_t input, std::string_view utf8) {
  ASSERT_TRUE(open);
  SetText(input, utf8);
  logic->InputChanged(input);
}

void FakeFillFormView::Pick(std::size_t input, std::size_t choice) {
  ASSERT_TRUE(open);
  SelectChoice(input, choice);
  logic->InputChanged(input);
}

void FakeFillFormView::ClickGender(std::size_t input, Gender gender) {
  ASSERT_TRUE(open);
  ASSERT_TRUE(inputs.at(input).genderShown) << "a hidden choice cannot be clicked";
  inputs.at(input).gender = gender;
}

}  // namespace qs::test
