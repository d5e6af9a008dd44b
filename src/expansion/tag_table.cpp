#include "expansion/tag_table.h"

#include <array>

#include "expansion/day_offset.h"
#include "model/cp1251.h"
#include "platform/key_codes.h"

namespace qs {

namespace {

constexpr std::array<TagRow, 19> kTagTable{{
    {"TAB", TagAction::Key, kVkTab},
    {"RIGHT", TagAction::Key, kVkRight},
    {"LEFT", TagAction::Key, kVkLeft},
    {"UP", TagAction::Key, kVkUp},
    {"DOWN", TagAction::Key, kVkDown},
    {"ENTER", TagAction::Key, kVkReturn},
    {"CTRLENTER", TagAction::Key, kVkReturn, kVkControl},
    {"SHIFTENTER", TagAction::Key, kVkReturn, kVkShift},
    {"ДД.ММ.ГГГГ"_cp1251, TagAction::DateTime, 0, 0, true},
    {"ММ.ДД.ГГГГ"_cp1251, TagAction::DateTime, 0, 0, true},
    {"ГГГГ.ДД.ММ"_cp1251, TagAction::DateTime, 0, 0, true},
    {"ГГГГ.ММ.ДД"_cp1251, TagAction::DateTime, 0, 0, true},
    {"Дата словами"_cp1251, TagAction::DateTime, 0, 0, true},
    {"Дата прописью"_cp1251, TagAction::DateTime, 0, 0, true},
    {"ЧЧ:ММ"_cp1251, TagAction::DateTime, 0},
    {"Ч. из буфера"_cp1251, TagAction::ClipboardNumber, 0},
    {"Ч. из буфера текстом"_cp1251, TagAction::ClipboardNumberInWords, 0},
    {"Сумма из буфера прописью"_cp1251, TagAction::ClipboardAmountInWords, 0},
    {"КУРСОР"_cp1251, TagAction::CaretMarker, 0},
}};

}  // namespace

std::optional<TagRow> FindTag(std::string_view name) {
  for (const TagRow& row : kTagTable) {
    if (row.name == name) return row;
  }
  const std::optional<DayOffsetName> moved = SplitDayOffset(name);
  if (!moved) return std::nullopt;
  for (const TagRow& row : kTagTable) {
    if (row.takesDayOffset && row.name == moved->base) {
      TagRow found = row;
      found.name = name;  // the date writer reads the offset from it
      return found;
    }
  }
  return std::nullopt;
}

}  // namespace qs
