// What the form window's logic needs from its Win32 window: one labelled
// input per field, a drop-down list where the field has choices, and room
// for a «м / ж» choice under the fields whose gender a text agrees with.
// Every text crosses this interface as UTF-8, as the user sees it; the
// logic stores it (StoredFromUtf8) and shows stored texts (ShownFromStored).
// Inputs are named by their position in the list given to Build.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expansion/name_rules.h"
#include "platform/handles.h"

namespace qs {

struct FormInput {
  std::string label;
  std::vector<std::string> choices;  // a drop-down list when not empty
  bool asksGender = false;           // a «м / ж» choice can show under it
  friend bool operator==(const FormInput&, const FormInput&) = default;
};

class FillFormView {
 public:
  virtual ~FillFormView() = default;
  // Makes the window's inputs in this order, then «Вставить» (the default
  // button) and «Отмена»: the tab order. Called first for each form, in
  // place of the previous form's inputs. The gender choices start hidden
  // with neither «м» nor «ж» chosen.
  virtual void Build(std::string_view title, const std::vector<FormInput>& inputs) = 0;

  // A text input's text, or the drop-down list's chosen item.
  virtual std::string Text(std::size_t input) const = 0;
  // Only for a text input.
  virtual void SetText(std::size_t input, std::string_view utf8) = 0;
  // Only for a drop-down list: the item at this position of its choices.
  virtual void SelectChoice(std::size_t input, std::size_t choice) = 0;
  virtual std::optional<std::size_t> SelectedChoice(std::size_t input) const = 0;

  // Only for an input that asks the gender.
  virtual void ShowGenderChoice(std::size_t input, bool shown) = 0;
  virtual std::optional<Gender> ChosenGender(std::size_t input) const = 0;
  virtual void ChooseGender(std::size_t input, std::optional<Gender> gender) = 0;

  // The keyboard focus to the input, its whole text selected; to the
  // input's gender choice.
  virtual void FocusInput(std::size_t input) = 0;
  virtual void FocusGenderChoice(std::size_t input) = 0;

  // Shows the window with its top-left corner at the point, or moved as
  // far as needed to stay on the work area of that monitor, in front with
  // the keyboard focus where the logic put it; handles messages until
  // Close. The logic hears of every change of an input's text or choice
  // (InputChanged), Enter and «Вставить» (Confirm), Esc, «Отмена» and the
  // close button (Cancel).
  virtual void ShowModal(ScreenPoint at) = 0;
  virtual void Close() = 0;
};

}  // namespace qs
