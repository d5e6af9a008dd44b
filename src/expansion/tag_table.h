// The tags an inserted text may hold, and what each one does.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qs {

enum class TagAction {
  Key,  // a key, alone or inside a modifier's press and release
  DateTime,
  ClipboardNumber,
  ClipboardNumberInWords,
  ClipboardAmountInWords,
};

struct TagRow {
  std::string_view name;  // Windows-1251, compared byte for byte
  TagAction action;
  std::uint8_t vk;        // for TagAction::Key
  std::uint8_t modifier;  // for TagAction::Key: held around the key; 0 for none
};

// The row whose name equals the tag name exactly; none for any other name.
std::optional<TagRow> FindTag(std::string_view name);

}  // namespace qs
