// Pictures the clipboard holds as GDI handles, turned into bytes that can
// be put back later.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace qs::win32 {

// A packed DIB (BITMAPINFOHEADER, then the pixels: 32 bits, bottom-up) of
// the bitmap, as CF_DIB holds one. None when GDI could not read it.
std::optional<std::string> DibOfBitmap(HBITMAP bitmap);

// An enhanced metafile's records, and a new metafile made from them.
std::optional<std::string> MetafileBytes(HENHMETAFILE metafile);
HENHMETAFILE MetafileFromBytes(const std::string& bytes);

}  // namespace qs::win32
