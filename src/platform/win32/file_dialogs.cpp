#include "platform/win32/file_dialogs.h"

#include <windows.h>
#include <commdlg.h>
#include <shobjidl.h>

#include <string>

#include "platform/win32/handle_types.h"
#include "platform/win32/text_convert.h"

namespace qs::win32 {

namespace {

// Room for a long path.
constexpr std::size_t kPathCapacity = 32768;

// "name\0patterns\0...\0\0", as lpstrFilter wants it.
std::wstring FilterOf(std::span<const FileKind> kinds) {
  std::wstring filter;
  for (const FileKind& kind : kinds) {
    filter += Utf8ToWide(kind.name);
    filter += L'\0';
    filter += Utf8ToWide(kind.patterns);
    filter += L'\0';
  }
  filter += L'\0';
  return filter;
}

// The extension of the kind's first pattern ("*.csv" gives "csv").
std::wstring ExtensionOf(const FileKind& kind) {
  std::wstring first = Utf8ToWide(kind.patterns.substr(0, kind.patterns.find(';')));
  const std::size_t dot = first.rfind(L'.');
  return dot == std::wstring::npos ? std::wstring() : first.substr(dot + 1);
}

struct Dialog {
  std::wstring title;
  std::wstring filter;
  std::wstring defaultExtension;
  std::wstring path;  // the buffer the dialog fills in
  OPENFILENAMEW ofn{};

  Dialog(HWND owner, std::string_view titleUtf8, std::span<const FileKind> kinds,
         std::string_view suggestedName, DWORD flags)
      : title(Utf8ToWide(titleUtf8)),
        filter(FilterOf(kinds)),
        defaultExtension(kinds.empty() ? std::wstring() : ExtensionOf(kinds.front())),
        path(Utf8ToWide(suggestedName)) {
    // ofn points into the members above.
    path.resize(kPathCapacity, L'\0');
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path.data();
    ofn.nMaxFile = static_cast<DWORD>(path.size());
    ofn.lpstrTitle = title.c_str();
    // The dialog appends the chosen kind's extension; this one serves when
    // that kind has none.
    ofn.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    // The program's working folder stays where it was.
    ofn.Flags = flags | OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  }

  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  std::optional<ChosenFile> Result(BOOL chosen) const {
    if (!chosen) return std::nullopt;  // cancelled, or the dialog failed
    const std::size_t length = path.find(L'\0');
    const std::size_t kind = ofn.nFilterIndex > 0 ? ofn.nFilterIndex - 1 : 0;
    return ChosenFile{WideToUtf8(std::wstring_view(path).substr(0, length)), kind};
  }
};

HWND Owner(const WindowSource& source) { return reinterpret_cast<HWND>(source ? source() : 0); }

}  // namespace

std::optional<ChosenFile> Win32FileDialogs::ChooseFileToOpen(std::string_view title,
                                                             std::span<const FileKind> kinds) {
  Dialog dialog(Owner(owner_), title, kinds, {}, OFN_FILEMUSTEXIST);
  return dialog.Result(::GetOpenFileNameW(&dialog.ofn));
}

std::optional<ChosenFile> Win32FileDialogs::ChooseFileToSave(std::string_view title,
                                                             std::span<const FileKind> kinds,
                                                             std::string_view suggestedName) {
  Dialog dialog(Owner(owner_), title, kinds, suggestedName, OFN_OVERWRITEPROMPT);
  return dialog.Result(::GetSaveFileNameW(&dialog.ofn));
}

// The chooser is a COM object: the thread's apartment is made for it when
// the thread has none yet, and given up afterwards. A starting folder that
// does not exist (a share that is offline) opens the chooser where it
// would open anyway, rather than not at all.
std::optional<std::string> Win32FileDialogs::ChooseFolder(std::string_view title,
                                                          std::string_view initial) {
  unique_com_init com(
      SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)));
  com_ptr<IFileOpenDialog> dialog;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IFileOpenDialog, reinterpret_cast<void**>(dialog.put())))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog.get()->GetOptions(&options);
  dialog.get()->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                           FOS_NOCHANGEDIR);
  dialog.get()->SetTitle(Utf8ToWide(title).c_str());
  if (!initial.empty()) {
    com_ptr<IShellItem> folder;
    if (SUCCEEDED(::SHCreateItemFromParsingName(Utf8ToWide(initial).c_str(), nullptr,
                                                IID_IShellItem,
                                                reinterpret_cast<void**>(folder.put())))) {
      dialog.get()->SetFolder(folder.get());
    }
  }
  if (FAILED(dialog.get()->Show(Owner(owner_)))) return std::nullopt;  // cancelled, or failed
  com_ptr<IShellItem> chosen;
  if (FAILED(dialog.get()->GetResult(chosen.put()))) return std::nullopt;
  unique_cotaskmem_string path;
  if (FAILED(chosen.get()->GetDisplayName(SIGDN_FILESYSPATH, path.put()))) return std::nullopt;
  return WideToUtf8(path.get());
}

}  // namespace qs::win32
