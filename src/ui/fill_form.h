// The form window's logic: one input per field of a pick, each starting
// with the value last given that field name in this session (else the
// field's default, or a list's first choice), the «м / ж» choice under a
// field whose gender a text agrees with while its value does not tell the
// gender, and the values the form gives back.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "expansion/form_fields.h"
#include "ui/field_memory.h"
#include "ui/fill_form_view.h"

namespace qs {

class FillForm {
 public:
  FillForm(FillFormView& view, FieldMemory& memory) : view_(view), memory_(memory) {}

  // Shows the form modally (see FillFormPort::Ask) and returns its values.
  std::optional<FieldValues> Run(std::string_view menuText, const std::vector<FormField>& fields,
                                 ScreenPoint at);

  // The view reports the user's doings.
  void InputChanged(std::size_t input);
  void Confirm();  // Enter, «Вставить»
  void Cancel();   // Esc, «Отмена», the close button

 private:
  void ShowInitialValue(std::size_t input);
  std::string StoredText(std::size_t input) const;
  // The field asks the gender and its value now does not tell it.
  bool AsksGenderNow(std::size_t input) const;

  FillFormView& view_;
  FieldMemory& memory_;
  std::vector<FormField> fields_;
  bool open_ = false;
  std::optional<FieldValues> result_;
};

}  // namespace qs
