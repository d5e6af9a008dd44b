// Message boxes as the core asks for them. Texts are Windows-1251 in the
// stored form of every text: a character beyond Windows-1251 (in an entry's
// or a group's name, in a path) stands as its [U+XXXX] tag and is shown as
// that character (ui/shown_dialogs.h, over the system's MessageBoxPort).
#pragma once

#include <string_view>

namespace qs {

class DialogPort {
 public:
  virtual ~DialogPort() = default;
  // Plain message box: OK button, caption "Quipstream".
  virtual void ShowMessage(std::string_view text) = 0;
  // The error report for a failed handler: error icon, caption "Quipstream".
  virtual void ShowError(std::string_view text) = 0;
  // Yes/No without icon, Yes the default; true for Yes.
  virtual bool Confirm(std::string_view text, std::string_view caption) = 0;
};

}  // namespace qs
