// Sizes and fonts of the program's windows at the screen's DPI. Layouts are
// written for 96 DPI.
#pragma once

#include <windows.h>

#include "platform/win32/handle_types.h"

namespace qs::win32 {

inline constexpr UINT kBaseDpi = 96;

// The DPI the window is drawn at (per monitor when the system supports it).
UINT WindowDpi(HWND window);
// The DPI of the primary monitor when the user signed in.
UINT SystemDpi();

// A length of the 96 DPI layout at this DPI.
inline int Scale(int length96, UINT dpi) {
  return ::MulDiv(length96, static_cast<int>(dpi), kBaseDpi);
}
RECT Scale(const RECT& rect96, UINT dpi);

// The outer size of a window whose client area is client96 at 96 DPI.
SIZE WindowSizeFor(SIZE client96, DWORD style, DWORD exStyle, UINT dpi);
// The outer size of a window whose client area is `client` pixels at the DPI.
SIZE WindowSizeForClient(SIZE client, DWORD style, DWORD exStyle, UINT dpi);

// Centres the window over `over`, or on its monitor's work area when `over`
// is null or hidden; the window stays inside that work area.
void CenterWindow(HWND window, HWND over);

// The program's face, Tahoma, at the size in points for this DPI.
unique_hfont MakeUiFont(UINT dpi, int points, bool bold = false);

}  // namespace qs::win32
