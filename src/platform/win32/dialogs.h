// Message boxes, owned by the window the source names.
#pragma once

#include "platform/message_boxes.h"
#include "platform/win32/window_source.h"

namespace qs::win32 {

class Win32Dialogs : public MessageBoxPort {
 public:
  explicit Win32Dialogs(WindowSource owner) : owner_(std::move(owner)) {}
  void ShowMessage(std::string_view utf8) override;
  void ShowError(std::string_view utf8) override;
  bool Confirm(std::string_view utf8, std::string_view captionUtf8) override;

 private:
  WindowSource owner_;
};

}  // namespace qs::win32
