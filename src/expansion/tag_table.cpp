#include "expansion/tag_table.h"

#include <array>

#include "model/cp1251.h"
#include "platform/key_codes.h"

namespace qs {

namespace {

constexpr std::array<TagRow, 16> kTagTable{{
    {"TAB", TagAction::Key, kVkTab},
    {"RIGHT", TagAction::Key, kVkRight},
    {"LEFT", TagAction::Key, kVkLeft},
    {"UP", TagAction::Key, kVkUp},
    {"DOWN", TagAction::Key, kVkDown},
    {"ENTER", TagAction::Key, kVkReturn},
    {"CTRLENTER", TagAction::Key, kVkReturn, kVkControl},
    {"SHIFTENTER", TagAction::Key, kVkReturn, kVkShift},
    {"ДД.ММ.ГГГГ"_cp1251, TagAction::DateTime, 0},
    {"ММ.ДД.ГГГГ"_cp1251, TagAction::DateTime, 0},
    {"ГГГГ.ДД.ММ"_cp1251, TagAction::DateTime, 0},
    {"ГГГГ.ММ.ДД"_cp1251, TagAction::DateTime, 0},
    {"ЧЧ:ММ"_cp1251, TagAction::DateTime, 0},
    {"Ч. из буфера"_cp1251, TagAction::ClipboardNumber, 0},
    {"Ч. из буфера текстом"_cp1251, TagAction::ClipboardNumberInWords, 0},
    {"Сумма из буфера прописью"_cp1251, TagAction::ClipboardAmountInWords, 0},
}};

}  // namespace

std::optional<TagRow> FindTag(std::string_view name) {
  for (const TagRow& row : kTagTable) {
    if (row.name == name) return row;
  }
  return std::nullopt;
}

}  // namespace qs
