#include "platform/win32/clipboard_picture.h"

#include "platform/win32/handle_types.h"

namespace qs::win32 {

// Thirty-two bits a pixel keep every colour of any bitmap, a palette's
// included, and need no colour table.
std::optional<std::string> DibOfBitmap(HBITMAP bitmap) {
  BITMAP shape{};
  if (!bitmap || ::GetObjectW(bitmap, sizeof shape, &shape) != sizeof shape) return std::nullopt;
  if (shape.bmWidth <= 0 || shape.bmHeight <= 0) return std::nullopt;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = shape.bmWidth;
  header.biHeight = shape.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  const std::size_t pixels = static_cast<std::size_t>(shape.bmWidth) * shape.bmHeight * 4;
  header.biSizeImage = static_cast<DWORD>(pixels);
  std::string dib(sizeof header + pixels, '\0');
  auto* info = reinterpret_cast<BITMAPINFO*>(dib.data());
  info->bmiHeader = header;
  const unique_window_dc screen(nullptr);
  if (!screen) return std::nullopt;
  const int lines = ::GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(shape.bmHeight),
                                dib.data() + sizeof header, info, DIB_RGB_COLORS);
  if (lines != shape.bmHeight) return std::nullopt;
  return dib;
}

std::optional<std::string> MetafileBytes(HENHMETAFILE metafile) {
  const UINT size = metafile ? ::GetEnhMetaFileBits(metafile, 0, nullptr) : 0;
  if (size == 0) return std::nullopt;
  std::string bytes(size, '\0');
  if (::GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(bytes.data())) != size) {
    return std::nullopt;
  }
  return bytes;
}

HENHMETAFILE MetafileFromBytes(const std::string& bytes) {
  return ::SetEnhMetaFileBits(static_cast<UINT>(bytes.size()),
                              reinterpret_cast<const BYTE*>(bytes.data()));
}

}  // namespace qs::win32
