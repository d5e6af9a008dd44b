#include "platform/win32/paste_clipboard.h"

#include <cstring>
#include <vector>

#include "platform/win32/clipboard_picture.h"
#include "platform/win32/clipboard_save_plan.h"
#include "platform/win32/text_convert.h"

namespace qs::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QuipstreamPasteClipboard";

// Clipboard managers, Windows' clipboard history and its cloud sync leave
// contents carrying these alone; this program's own history does too.
constexpr const wchar_t* kPrivacyMarks[] = {
    L"ExcludeClipboardContentFromMonitorProcessing",
    L"Clipboard Viewer Ignore",
    L"CanIncludeInClipboardHistory",
    L"CanUploadToCloudClipboard",
};

struct MetafileDeleter {
  static HENHMETAFILE invalid() noexcept { return nullptr; }
  static void close(HENHMETAFILE m) noexcept { ::DeleteEnhMetaFile(m); }
};
using unique_metafile = unique_handle<HENHMETAFILE, MetafileDeleter>;

// A new block holding the bytes, not yet handed to the clipboard. An
// empty one gets one zero byte: the clipboard refuses a block of none, and
// a mark that carries no data must still be there.
unique_hglobal BlockOf(const void* bytes, std::size_t size) {
  unique_hglobal block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size > 0 ? size : 1));
  if (!block || size == 0) return block;
  void* data = ::GlobalLock(block.get());
  if (!data) return {};
  const unique_global_lock lock(block.get());
  std::memcpy(data, bytes, size);
  return block;
}

// On the clipboard this thread holds open; the clipboard owns the block
// once it took it.
bool PutBlock(UINT format, const void* bytes, std::size_t size) {
  unique_hglobal block = BlockOf(bytes, size);
  if (!block || !::SetClipboardData(format, block.get())) return false;
  block.release();
  return true;
}

std::string FormatName(UINT id) {
  if (id < 0xC000) return {};  // a standard format has no name to register
  wchar_t name[256];
  const int length = ::GetClipboardFormatNameW(id, name, 256);
  return length > 0 ? WideToUtf8({name, static_cast<std::size_t>(length)}) : std::string();
}

std::optional<std::string> ReadBlock(HANDLE block) {
  if (!block) return std::nullopt;  // rendered on request, and the owner failed
  const SIZE_T size = ::GlobalSize(block);
  if (size == 0) return std::string();  // a mark that carries no data
  const void* data = ::GlobalLock(block);
  if (!data) return std::nullopt;
  const unique_global_lock lock(block);
  return std::string(static_cast<const char*>(data), size);
}

std::optional<std::string> ReadPlanned(const PlannedFormat& planned) {
  const HANDLE data = ::GetClipboardData(planned.format.id);
  switch (planned.how) {
    case SaveAs::Block: return ReadBlock(data);
    case SaveAs::DibOfBitmap: return DibOfBitmap(static_cast<HBITMAP>(data));
    case SaveAs::Metafile: return MetafileBytes(static_cast<HENHMETAFILE>(data));
  }
  return std::nullopt;
}

void PutBack(const SavedClipboard::Format& format) {
  // A registered format's number lasts only as long as the window session.
  const UINT id = format.name.empty() ? format.id : ::RegisterClipboardFormatW(Utf8ToWide(format.name).c_str());
  if (id == 0) return;
  if (id == CF_ENHMETAFILE) {
    unique_metafile metafile(MetafileFromBytes(format.bytes));
    if (metafile && ::SetClipboardData(id, metafile.get())) metafile.release();
    return;
  }
  PutBlock(id, format.bytes.data(), format.bytes.size());
}

// A request this very program made: from its own thread (the message
// arrives as a call, not as a message sent from elsewhere), or with a
// window of its own holding the clipboard open. Another thread of ours
// that opens the clipboard with no window cannot be told from another
// program; the program's clipboard reads all run on the main thread.
// Such a request is refused: rendered once, the text would never be asked
// for again, and the target's paste would go unseen.
bool RequestedByThisProgram() {
  if (!::InSendMessage()) return true;
  const HWND opener = ::GetOpenClipboardWindow();
  DWORD process = 0;
  if (opener) ::GetWindowThreadProcessId(opener, &process);
  return process == ::GetCurrentProcessId();
}

}  // namespace

// Destroyed here, while the text is still at hand for WM_RENDERALLFORMATS.
PasteClipboard::~PasteClipboard() { window_.reset(); }

HWND PasteClipboard::Window() {
  if (window_) return window_.get();
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &PasteClipboard::WindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);  // fails harmlessly when already registered
    return true;
  }();
  (void)registered;
  // The window procedure takes the handle into window_ on WM_NCCREATE.
  ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                    ::GetModuleHandleW(nullptr), this);
  return window_.get();
}

// Another program often holds the clipboard for a moment right after a
// change; a few short tries within about 50 ms ride that out.
unique_open_clipboard PasteClipboard::Open() {
  const HWND window = Window();
  if (!window) return {};
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (::OpenClipboard(window)) return unique_open_clipboard(true);
    ::Sleep(5);
  }
  return {};
}

std::optional<SavedClipboard> PasteClipboard::Save() {
  const unique_open_clipboard clipboard = Open();
  if (!clipboard) return std::nullopt;
  std::vector<ListedFormat> listed;
  for (UINT id = ::EnumClipboardFormats(0); id != 0; id = ::EnumClipboardFormats(id)) {
    listed.push_back({id, FormatName(id)});
  }
  const auto plan = PlanClipboardSave(listed);
  if (!plan) return std::nullopt;
  SavedClipboard saved;
  for (const PlannedFormat& planned : *plan) {
    std::optional<std::string> bytes = ReadPlanned(planned);
    if (!bytes) return std::nullopt;
    const UINT id = planned.how == SaveAs::DibOfBitmap ? CF_DIB : planned.format.id;
    saved.formats.push_back({id, planned.format.name, std::move(*bytes)});
  }
  return saved;
}

// The text goes on the clipboard only when a program asks for it, so the
// request tells that the target has come for it.
bool PasteClipboard::Offer(std::u16string_view text) {
  const unique_open_clipboard clipboard = Open();
  if (!clipboard || !::EmptyClipboard()) return false;
  // After EmptyClipboard: it ends an offer of ours that still stood.
  offered_.assign(text.begin(), text.end());
  offering_ = true;
  requested_ = taken_ = false;
  // A promise returns no handle, success or not.
  ::SetClipboardData(CF_UNICODETEXT, nullptr);
  if (!::IsClipboardFormatAvailable(CF_UNICODETEXT)) return false;
  const DWORD no = 0;
  for (const wchar_t* mark : kPrivacyMarks) {
    if (const UINT id = ::RegisterClipboardFormatW(mark)) PutBlock(id, &no, sizeof no);
  }
  return true;
}

// The target has the text once it asked and let the clipboard go again:
// opening it tells, as nobody else holds it then.
bool PasteClipboard::Taken() {
  if (taken_) return true;
  if (!requested_ || !window_ || !::OpenClipboard(window_.get())) return false;
  ::CloseClipboard();
  taken_ = true;
  return true;
}

bool PasteClipboard::Restore(const SavedClipboard& saved) {
  const unique_open_clipboard clipboard = Open();
  if (!clipboard || !::EmptyClipboard()) return false;
  for (const SavedClipboard::Format& format : saved.formats) PutBack(format);
  return true;
}

// On the clipboard its requester holds open, with the closing zero.
void PasteClipboard::Render() {
  if (!offering_ || RequestedByThisProgram()) return;
  if (PutBlock(CF_UNICODETEXT, offered_.c_str(), (offered_.size() + 1) * sizeof(wchar_t))) {
    requested_ = true;
  }
}

// The window is going while the offer stands: the text stays for whoever
// pastes later, as if it had been placed.
void PasteClipboard::RenderAll() {
  if (!offering_ || !::OpenClipboard(window_.get())) return;
  const unique_open_clipboard clipboard(true);
  if (::GetClipboardOwner() != window_.get()) return;
  PutBlock(CF_UNICODETEXT, offered_.c_str(), (offered_.size() + 1) * sizeof(wchar_t));
}

LRESULT CALLBACK PasteClipboard::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<PasteClipboard*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE:
      self = static_cast<PasteClipboard*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      self->window_.reset(window);
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      break;
    case WM_NCDESTROY:
      if (self) self->window_.release();
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    case WM_RENDERFORMAT:
      if (self && wParam == CF_UNICODETEXT) self->Render();
      return 0;
    case WM_RENDERALLFORMATS:
      if (self) self->RenderAll();
      return 0;
    case WM_DESTROYCLIPBOARD:  // emptied by someone: the offer is over
      if (self) {
        self->offering_ = false;
        self->offered_.clear();
      }
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace qs::win32
