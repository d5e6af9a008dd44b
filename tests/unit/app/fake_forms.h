// The forms the program opens, as the Win32 port opens them: the real
// form logic over a fake window. The test acts as the user through
// `view.whileOpen`; each form opened is one line of the shared log.
#pragma once

#include <string>
#include <vector>

#include "expansion/stored_text.h"
#include "fakes/fake_platform.h"
#include "ui/fill_form.h"
#include "ui/fill_form_port.h"
#include "unit/ui/fake_fill_form_view.h"

namespace qs::test {

class FakeForms final : public FillFormPort {
 public:
  explicit FakeForms(EventLog& log) : log_(log) {}

  std::optional<FieldValues> Ask(std::string_view menuText, const std::vector<FormField>& fields,
                                 ScreenPoint at, FieldMemory& memory) override {
    std::string line = "Form " + ShownFromStored(menuText) + " at " + std::to_string(at.x) + "," +
                       std::to_string(at.y) + ":";
    for (const FormField& field : fields) line += " " + ShownFromStored(field.name);
    log_.push_back(line);
    FillForm form(view, memory);
    view.logic = &form;
    std::optional<FieldValues> values = form.Run(menuText, fields, at);
    view.logic = nullptr;
    return values;
  }

  FakeFillFormView view;

 private:
  EventLog& log_;
};

}  // namespace qs::test
