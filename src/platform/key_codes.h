// The keys and typed characters the program acts on, with the values
// Windows gives them, so that the core names them without a Windows header.
#pragma once

#include <cstdint>

namespace qs {

// Virtual-key codes, as WM_KEYDOWN and the injected keystrokes carry them.
inline constexpr std::uint8_t kVkBack = 0x08;
inline constexpr std::uint8_t kVkTab = 0x09;
inline constexpr std::uint8_t kVkReturn = 0x0D;
inline constexpr std::uint8_t kVkShift = 0x10;
inline constexpr std::uint8_t kVkControl = 0x11;
inline constexpr std::uint8_t kVkMenu = 0x12;  // Alt
inline constexpr std::uint8_t kVkCapital = 0x14;
inline constexpr std::uint8_t kVkEscape = 0x1B;
inline constexpr std::uint8_t kVkSpace = 0x20;
inline constexpr std::uint8_t kVkPrior = 0x21;  // Page Up
inline constexpr std::uint8_t kVkNext = 0x22;   // Page Down
inline constexpr std::uint8_t kVkEnd = 0x23;
inline constexpr std::uint8_t kVkHome = 0x24;
inline constexpr std::uint8_t kVkLeft = 0x25;
inline constexpr std::uint8_t kVkUp = 0x26;
inline constexpr std::uint8_t kVkRight = 0x27;
inline constexpr std::uint8_t kVkDown = 0x28;
inline constexpr std::uint8_t kVkInsert = 0x2D;
inline constexpr std::uint8_t kVkDelete = 0x2E;
inline constexpr std::uint8_t kVkA = 0x41;
inline constexpr std::uint8_t kVkV = 0x56;
inline constexpr std::uint8_t kVkLeftWin = 0x5B;
inline constexpr std::uint8_t kVkRightWin = 0x5C;
inline constexpr std::uint8_t kVkNumLock = 0x90;
inline constexpr std::uint8_t kVkScroll = 0x91;
inline constexpr std::uint8_t kVkLeftShift = 0xA0;   // to 0xA5: left and right Shift, Ctrl, Alt
inline constexpr std::uint8_t kVkRightMenu = 0xA5;

// Characters, as WM_CHAR and the key-press handlers carry them.
inline constexpr char32_t kCharReturn = 13;  // Enter, and Ctrl+M
inline constexpr char32_t kCharEscape = 27;
// Windows types Ctrl+Backspace as this character.
inline constexpr char32_t kCharCtrlBackspace = 127;

}  // namespace qs
