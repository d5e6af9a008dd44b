// The program's message boxes: its texts come in stored form and are shown
// as the user sees them, so a path or a name holding a character beyond
// Windows-1251 shows that character, not its tag.
#pragma once

#include "platform/dialogs.h"
#include "platform/message_boxes.h"

namespace qs {

class ShownDialogs final : public DialogPort {
 public:
  explicit ShownDialogs(MessageBoxPort& boxes) : boxes_(boxes) {}
  void ShowMessage(std::string_view text) override;
  void ShowError(std::string_view text) override;
  bool Confirm(std::string_view text, std::string_view caption) override;

 private:
  MessageBoxPort& boxes_;
};

}  // namespace qs
