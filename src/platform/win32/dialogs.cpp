#include "platform/win32/dialogs.h"

#include <windows.h>

#include "expansion/stored_text.h"
#include "platform/win32/text_convert.h"

namespace qs::win32 {
namespace {

constexpr const wchar_t* kTitle = L"Quipstream";

HWND Owner(const WindowSource& source) { return reinterpret_cast<HWND>(source ? source() : 0); }

std::wstring Shown(std::string_view stored) { return Utf8ToWide(ShownFromStored(stored)); }

}  // namespace

void Win32Dialogs::ShowMessage(std::string_view text) {
  ::MessageBoxW(Owner(owner_), Shown(text).c_str(), kTitle, MB_OK);
}

void Win32Dialogs::ShowError(std::string_view text) {
  ::MessageBoxW(Owner(owner_), Shown(text).c_str(), kTitle, MB_OK | MB_ICONERROR);
}

bool Win32Dialogs::Confirm(std::string_view text, std::string_view caption) {
  return ::MessageBoxW(Owner(owner_), Shown(text).c_str(), Shown(caption).c_str(),
                       MB_YESNO | MB_DEFBUTTON1) == IDYES;
}


}  // namespace qs::win32
