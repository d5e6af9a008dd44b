#include "platform/win32/dialogs.h"

#include <windows.h>

#include "platform/win32/text_convert.h"

namespace qs::win32 {
namespace {

constexpr const wchar_t* kTitle = L"Quipstream";

HWND Owner(const WindowSource& source) { return reinterpret_cast<HWND>(source ? source() : 0); }

}  // namespace

void Win32Dialogs::ShowMessage(std::string_view utf8) {
  ::MessageBoxW(Owner(owner_), Utf8ToWide(utf8).c_str(), kTitle, MB_OK);
}

void Win32Dialogs::ShowError(std::string_view utf8) {
  ::MessageBoxW(Owner(owner_), Utf8ToWide(utf8).c_str(), kTitle, MB_OK | MB_ICONERROR);
}

bool Win32Dialogs::Confirm(std::string_view utf8, std::string_view captionUtf8) {
  return ::MessageBoxW(Owner(owner_), Utf8ToWide(utf8).c_str(), Utf8ToWide(captionUtf8).c_str(),
                       MB_YESNO | MB_DEFBUTTON1) == IDYES;
}

}  // namespace qs::win32
