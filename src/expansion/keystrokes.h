// The keys the key tags press, and the pause after each key tag.
#pragma once

#include <cstdint>

namespace qs {

inline constexpr std::uint8_t kVkTab = 0x09;
inline constexpr std::uint8_t kVkReturn = 0x0D;
inline constexpr std::uint8_t kVkControl = 0x11;
inline constexpr std::uint8_t kVkLeft = 0x25;
inline constexpr std::uint8_t kVkUp = 0x26;
inline constexpr std::uint8_t kVkRight = 0x27;
inline constexpr std::uint8_t kVkDown = 0x28;

inline constexpr int kKeyTagPauseMs = 50;

}  // namespace qs
