// A fake form window: keeps what its controls would keep (texts, choices,
// the gender choices and whether they show, the focus) and lets a test act
// as the user while the form is open.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/fill_form.h"
#include "ui/fill_form_view.h"

namespace qs::test {

class FakeFillFormView : public FillFormView {
 public:
  struct Input {
    FormInput made;
    std::string text;                   // a text input's
    std::optional<std::size_t> choice;  // a drop-down list's
    bool genderShown = false;
    std::optional<Gender> gender;
  };

  void Build(std::string_view title, const std::vector<FormInput>& inputs) override;
  std::string Text(std::size_t input) const override;
  void SetText(std::size_t input, std::string_view utf8) override;
  void SelectChoice(std::size_t input, std::size_t choice) override;
  std::optional<std::size_t> SelectedChoice(std::size_t input) const override;
  void ShowGenderChoice(std::size_t input, bool shown) override;
  std::optional<Gender> ChosenGender(std::size_t input) const override;
  void ChooseGender(std::size_t input, std::optional<Gender> gender) override;
  void FocusInput(std::size_t input) override;
  void FocusGenderChoice(std::size_t input) override;
  void ShowModal(ScreenPoint at) override;
  void Close() override { open = false; }

  // The user, while the form is open: each reaches the logic as the
  // window's events would.
  void Type(std::size_t input, std::string_view utf8);
  void Pick(std::size_t input, std::size_t choice);
  void ClickGender(std::size_t input, Gender gender);
  void PressEnter() { logic->Confirm(); }
  void PressEsc() { logic->Cancel(); }

  FillForm* logic = nullptr;
  int built = 0;
  std::string title;
  std::vector<Input> inputs;
  std::string focus;  // "input 0", "gender 1"
  bool focusedTextSelected = false;
  bool open = false;
  int shown = 0;
  std::optional<ScreenPoint> shownAt;
  std::function<void()> whileOpen;
};

}  // namespace qs::test
