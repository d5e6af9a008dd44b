// The keyboard layout the reload switches the program to.
#pragma once

namespace qs {

class KeyboardLayoutPort {
 public:
  virtual ~KeyboardLayoutPort() = default;
  // LoadKeyboardLayout("00000419", KLF_ACTIVATE).
  virtual void ActivateRussianLayout() = 0;
};

}  // namespace qs
