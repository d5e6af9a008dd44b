#include "ui/shown_dialogs.h"

#include "expansion/stored_text.h"

namespace qs {

void ShownDialogs::ShowMessage(std::string_view text) { boxes_.ShowMessage(ShownFromStored(text)); }

void ShownDialogs::ShowError(std::string_view text) { boxes_.ShowError(ShownFromStored(text)); }

bool ShownDialogs::Confirm(std::string_view text, std::string_view caption) {
  return boxes_.Confirm(ShownFromStored(text), ShownFromStored(caption));
}

}  // namespace qs
