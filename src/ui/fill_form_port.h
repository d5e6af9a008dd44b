// What the main window asks when a pick's text has fields: their values,
// from the form window near the pointer. Whoever opens forms owns the
// FieldMemory, so that each input starts with what was last given its name.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "expansion/form_fields.h"
#include "platform/handles.h"
#include "ui/field_memory.h"

namespace qs {

class FillFormPort {
 public:
  virtual ~FillFormPort() = default;
  // Shows the form, titled with the entry's menu text (stored form), and
  // returns when it closes: the values (stored form) after Enter or
  // «Вставить», none after Esc, «Отмена» or the close button. The caller
  // brings the target window back either way. Confirmed values go into
  // the memory. No fields: no window, and no values.
  virtual std::optional<FieldValues> Ask(std::string_view menuText,
                                         const std::vector<FormField>& fields, ScreenPoint at,
                                         FieldMemory& memory) = 0;
};

}  // namespace qs
