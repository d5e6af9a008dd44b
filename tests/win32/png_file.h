// Pictures the adapter tests keep: a window as it is on the screen, saved
// as a PNG in the test artifacts folder.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qs::win32::test {

// The PNG file of 32-bit pixels, top row first, each 0x00RRGGBB.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint32_t>& pixels);

// The window's client area as the screen shows it now. Its frame is left
// out: without a window manager, as under Xvfb, nobody draws it.
std::vector<std::uint32_t> CaptureClientArea(HWND window, int& width, int& height);

// Writes the picture into $QS_E2E_ARTIFACTS/<folder>/<name> (a Linux path,
// reached through drive Z:). The Windows path written, or empty when there
// is no artifacts folder or the file cannot be written.
std::wstring KeepPicture(const std::wstring& folder, const std::wstring& name,
                         const std::vector<std::uint8_t>& png);

}  // namespace qs::win32::test
