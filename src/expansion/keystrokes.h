// Key tags as keystrokes injected into the system's keyboard input.
#pragma once

#include <cstdint>

#include "platform/input.h"

namespace qs {

inline constexpr int kKeyTagPauseMs = 50;

// Release, press, release of the key, then the pause.
void PressKey(InputPort& input, std::uint8_t vk);
// Ctrl down, Enter as PressKey sends it, Ctrl up, then the pause.
void PressCtrlEnter(InputPort& input);

}  // namespace qs
