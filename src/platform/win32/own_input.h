// The mark the program's own keyboard input carries (SendInput's
// dwExtraInfo), so that its keyboard hook tells it from the keys of the
// user and of other programs (a remapping tool, the on-screen keyboard,
// another expander), which are typing like the user's.
#pragma once

#include <windows.h>

namespace qs::win32 {

inline constexpr ULONG_PTR kOwnInputMark = 0x51535459;  // "QSTY"

}  // namespace qs::win32
