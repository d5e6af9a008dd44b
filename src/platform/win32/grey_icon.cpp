#include "platform/win32/grey_icon.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace qs::win32 {

namespace {

// Luminance, then halfway to white: the picture stays readable and looks
// switched off. Alpha stays as it is, so the outline does not change.
std::uint32_t GreyPixel(std::uint32_t argb) {
  const std::uint32_t r = (argb >> 16) & 0xFF;
  const std::uint32_t g = (argb >> 8) & 0xFF;
  const std::uint32_t b = argb & 0xFF;
  const std::uint32_t y = (r * 299 + g * 587 + b * 114) / 1000;
  const std::uint32_t light = (y + 255) / 2;
  return (argb & 0xFF000000u) | (light << 16) | (light << 8) | light;
}

}  // namespace

unique_hicon GreyedCopy(HICON icon) {
  ICONINFO info{};
  if (!::GetIconInfo(icon, &info)) return {};
  const unique_hbitmap color(info.hbmColor);
  const unique_hbitmap mask(info.hbmMask);
  if (!color || !mask) return {};
  BITMAP bitmap{};
  if (!::GetObjectW(color.get(), sizeof bitmap, &bitmap) || bitmap.bmWidth <= 0 ||
      bitmap.bmHeight <= 0) {
    return {};
  }

  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = bitmap.bmWidth;
  format.bmiHeader.biHeight = -bitmap.bmHeight;  // top-down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  const std::size_t count =
      static_cast<std::size_t>(bitmap.bmWidth) * static_cast<std::size_t>(bitmap.bmHeight);
  std::vector<std::uint32_t> pixels(count);

  const unique_window_dc screen(nullptr);
  if (!screen || ::GetDIBits(screen.get(), color.get(), 0, static_cast<UINT>(bitmap.bmHeight),
                             pixels.data(), &format, DIB_RGB_COLORS) == 0) {
    return {};
  }
  for (std::uint32_t& pixel : pixels) pixel = GreyPixel(pixel);

  void* bits = nullptr;
  const unique_hbitmap grey(
      ::CreateDIBSection(screen.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!grey || !bits) return {};
  std::memcpy(bits, pixels.data(), count * sizeof(std::uint32_t));
  ::GdiFlush();

  ICONINFO greyInfo{};
  greyInfo.fIcon = TRUE;
  greyInfo.hbmMask = mask.get();
  greyInfo.hbmColor = grey.get();
  return unique_hicon(::CreateIconIndirect(&greyInfo));
}

}  // namespace qs::win32
