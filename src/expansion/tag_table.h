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
  CaretMarker,  // types nothing: the caret comes back here once the text is typed
};

struct TagRow {
  std::string_view name;  // Windows-1251, compared byte for byte
  TagAction action;
  std::uint8_t vk;        // for TagAction::Key
  std::uint8_t modifier;  // for TagAction::Key: held around the key; 0 for none
  bool takesDayOffset = false;  // a date: "+N" or "-N" days may follow the name
};

// The row whose name equals the tag name exactly, or a date row whose name
// is followed by a day offset (see SplitDayOffset); none for any other name.
// A row found with an offset carries the whole name given, offset included,
// so it views the caller's text.
std::optional<TagRow> FindTag(std::string_view name);

}  // namespace qs
