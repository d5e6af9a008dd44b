// Which of the clipboard's formats a save keeps, and how: the system
// synthesises several formats from one another, and some hold handles that
// cannot be copied as bytes.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qs::win32 {

struct ListedFormat {
  UINT id = 0;
  std::string name;  // a registered format's name, UTF-8; empty for a standard one
};

enum class SaveAs {
  Block,        // the HGLOBAL's bytes, put back as they were
  DibOfBitmap,  // a CF_BITMAP with no DIB beside it, kept as a CF_DIB
  Metafile,     // CF_ENHMETAFILE's records (GetEnhMetaFileBits)
};

struct PlannedFormat {
  ListedFormat format;
  SaveAs how = SaveAs::Block;
  friend bool operator==(const PlannedFormat& a, const PlannedFormat& b) {
    return a.format.id == b.format.id && a.format.name == b.format.name && a.how == b.how;
  }
};

// The formats to read, in the order listed (EnumClipboardFormats' order,
// which puts what the owner placed before what the system synthesised).
// None when something on the clipboard cannot be kept and nothing else
// carries the contents.
std::optional<std::vector<PlannedFormat>> PlanClipboardSave(std::span<const ListedFormat> listed);

}  // namespace qs::win32
