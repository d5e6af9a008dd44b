// Message boxes as the system shows them. Texts are UTF-8, every character
// as the user is to see it.
#pragma once

#include <string_view>

namespace qs {

class MessageBoxPort {
 public:
  virtual ~MessageBoxPort() = default;
  // Plain message box: OK button, caption "Quipstream".
  virtual void ShowMessage(std::string_view utf8) = 0;
  // Error icon, OK button, caption "Quipstream".
  virtual void ShowError(std::string_view utf8) = 0;
  // Yes/No without icon, Yes the default; true for Yes.
  virtual bool Confirm(std::string_view utf8, std::string_view captionUtf8) = 0;
};

}  // namespace qs
