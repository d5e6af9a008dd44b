// The editor's tag buttons: each inserts its tag into the inserted text,
// most of them their own caption. Texts are Windows-1251.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace qs {

enum class TagButtonPlace {
  TextLabel,  // beside the label "Вставляемый текст", in this order
  CaretRow,   // under the label "Управление кареткой:", in this order
};

struct TagButton {
  std::string_view caption;
  std::string_view hint;
  TagButtonPlace place;
  std::string_view inserts = {};  // the tag, when it is not the caption
  // Characters the caret goes back from the tag's end: a tag that wants a
  // name gets it typed inside.
  std::size_t caretBack = 0;

  std::string_view tag() const { return inserts.empty() ? caption : inserts; }
};

std::span<const TagButton> TagButtons();

}  // namespace qs
