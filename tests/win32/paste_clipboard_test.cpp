// The clipboard lent to a paste: saved, offered to the target, put back.
#include "platform/win32/paste_clipboard.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/win32/clipboard.h"
#include "platform/win32/clipboard_blocks.h"
#include "platform/win32/clipboard_picture.h"
#include "platform/win32/clipboard_save_plan.h"
#include "platform/win32/handle_types.h"
#include "platform/win32/text_convert.h"
#include "win32/clipboard_holder.h"
#include "win32/test_environment.h"

namespace qs::win32 {
namespace {

// ---------------------------------------------------------------------------
// Another program that pastes. A thread of this program cannot play it (the
// offer refuses this program's own requests), so the test program starts
// itself again: with --paste-reader=NAME --paste-reader-out=FILE it opens
// the clipboard with a window, reads CF_UNICODETEXT into FILE (UTF-16),
// signals NAME-read, keeps the clipboard open until NAME-close is signalled,
// and exits before the tests would run.

constexpr std::wstring_view kReaderFlag = L"--paste-reader=";
constexpr std::wstring_view kReaderOutFlag = L"--paste-reader-out=";

enum ReaderExit : DWORD { kRead = 0, kNoOpen = 10, kNoText = 11, kNoFile = 12, kNoEvents = 13 };

DWORD ReadAsAnotherProgram(const std::wstring& name, const std::wstring& out) {
  const unique_kernel_handle read(::OpenEventW(EVENT_MODIFY_STATE, FALSE, (name + L"-read").c_str()));
  const unique_kernel_handle close(::OpenEventW(SYNCHRONIZE, FALSE, (name + L"-close").c_str()));
  if (!read || !close) return kNoEvents;
  const test::ProbeWindow window;
  bool open = false;
  for (int attempt = 0; attempt < 200 && !open; ++attempt) {
    open = ::OpenClipboard(window.hwnd()) != FALSE;
    if (!open) ::Sleep(10);
  }
  if (!open) return kNoOpen;
  const unique_open_clipboard clipboard(true);
  const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
  const auto* text = data ? static_cast<const wchar_t*>(::GlobalLock(data)) : nullptr;
  if (!text) return kNoText;
  const std::wstring got(text, ::wcsnlen(text, ::GlobalSize(data) / sizeof(wchar_t)));
  ::GlobalUnlock(data);
  const unique_file file(::CreateFileW(out.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  const auto size = static_cast<DWORD>(got.size() * sizeof(wchar_t));
  if (!file || !::WriteFile(file.get(), got.data(), size, &written, nullptr) || written != size) {
    return kNoFile;
  }
  ::SetEvent(read.get());
  ::WaitForSingleObject(close.get(), 20000);
  return kRead;
}

[[maybe_unused]] const bool g_startedAsReader = [] {
  int count = 0;
  const unique_local<LPWSTR> args(::CommandLineToArgvW(::GetCommandLineW(), &count));
  std::wstring name;
  std::wstring out;
  for (int i = 1; args && i < count; ++i) {
    const std::wstring_view arg = args.get()[i];
    if (arg.starts_with(kReaderFlag)) name = arg.substr(kReaderFlag.size());
    if (arg.starts_with(kReaderOutFlag)) out = arg.substr(kReaderOutFlag.size());
  }
  if (name.empty()) return false;
  ::ExitProcess(ReadAsAnotherProgram(name, out));
  return true;
}();

// Waits for the object while this thread answers what is sent to its
// windows (the reader's request for the text among them).
bool PumpUntilSignalled(HANDLE object, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= timeoutMs) return false;
    const DWORD woke = ::MsgWaitForMultipleObjects(1, &object, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) return true;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  }
}

class ReaderProcess {
 public:
  explicit ReaderProcess(const std::wstring& outFile) {
    static int started = 0;
    const std::wstring name =
        L"QsPasteReader-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++started);
    read_.reset(::CreateEventW(nullptr, TRUE, FALSE, (name + L"-read").c_str()));
    close_.reset(::CreateEventW(nullptr, TRUE, FALSE, (name + L"-close").c_str()));
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(exe) + L"\" " + std::wstring(kReaderFlag) + name +
                               L" \"" + std::wstring(kReaderOutFlag) + outFile + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(::CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &info))
        << "cannot start the reader";
    process_.reset(info.hProcess);
    unique_kernel_handle thread(info.hThread);
  }
  ~ReaderProcess() {
    ::SetEvent(close_.get());
    if (process_) PumpUntilSignalled(process_.get(), 20000);
  }
  // True once it has read the text; it holds the clipboard open meanwhile.
  bool WaitUntilRead() {
    const HANDLE both[] = {read_.get(), process_.get()};
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 20000) {
      if (::WaitForSingleObject(both[0], 0) == WAIT_OBJECT_0) return true;
      if (::WaitForSingleObject(both[1], 0) == WAIT_OBJECT_0) return false;  // gave up
      PumpUntilSignalled(both[0], 50);
    }
    return false;
  }
  // Lets the clipboard go and ends; its exit code.
  DWORD Finish() {
    ::SetEvent(close_.get());
    if (!PumpUntilSignalled(process_.get(), 20000)) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process_.get(), &code);
    return code;
  }

 private:
  unique_kernel_handle read_;
  unique_kernel_handle close_;
  unique_kernel_handle process_;
};

std::wstring FileText(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
  return text;
}

// ---------------------------------------------------------------------------
// The clipboard as the user's programs fill it and read it.

// Fills the clipboard as a program does, owned by a window that renders
// nothing on request, so that a format placed with no data stays unrendered
// while the filler lives.
class ClipboardFiller {
 public:
  ClipboardFiller() : open_(::OpenClipboard(owner_.hwnd()) != FALSE) {
    EXPECT_TRUE(open_) << "cannot open the clipboard";
    if (open_) ::EmptyClipboard();
  }
  void Put(UINT format, const void* bytes, std::size_t size) {
    unique_hglobal block(::GlobalAlloc(GMEM_MOVEABLE, size));
    ASSERT_TRUE(block);
    if (size > 0) {
      void* data = ::GlobalLock(block.get());
      const unique_global_lock lock(block.get());
      std::memcpy(data, bytes, size);
    }
    ASSERT_TRUE(::SetClipboardData(format, block.get())) << "format " << format;
    block.release();
  }
  void Put(UINT format, std::string_view bytes) { Put(format, bytes.data(), bytes.size()); }
  void PutText(std::wstring_view text) {
    const std::wstring withZero(text);
    Put(CF_UNICODETEXT, withZero.c_str(), (withZero.size() + 1) * sizeof(wchar_t));
  }
  void PutPromise(UINT format) { ASSERT_EQ(::SetClipboardData(format, nullptr), nullptr); }
  void PutMetafile() {
    const unique_window_dc screen(nullptr);
    const RECT frame{0, 0, 300, 200};  // in 0.01 mm
    const HDC dc = ::CreateEnhMetaFileW(screen.get(), nullptr, &frame, L"test\0picture\0");
    ASSERT_TRUE(dc);
    ::Rectangle(dc, 1, 1, 8, 5);
    ::Ellipse(dc, 2, 2, 6, 4);
    const HENHMETAFILE metafile = ::CloseEnhMetaFile(dc);
    ASSERT_TRUE(metafile);
    if (!::SetClipboardData(CF_ENHMETAFILE, metafile)) {
      ::DeleteEnhMetaFile(metafile);
      FAIL() << "cannot place the metafile";
    }
  }
  void Close() { open_.reset(); }

 private:
  test::ProbeWindow owner_;
  unique_open_clipboard open_;
};

unique_open_clipboard OpenForReading() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (::OpenClipboard(nullptr)) return unique_open_clipboard(true);
    ::Sleep(10);
  }
  ADD_FAILURE() << "cannot open the clipboard";
  return {};
}

// A format's bytes as a program reading the clipboard gets them; none when
// it is not there.
std::optional<std::string> Read(UINT format) {
  const unique_open_clipboard clipboard = OpenForReading();
  if (!clipboard || !::IsClipboardFormatAvailable(format)) return std::nullopt;
  const HANDLE data = ::GetClipboardData(format);
  if (!data) return std::nullopt;
  if (format == CF_ENHMETAFILE) return MetafileBytes(static_cast<HENHMETAFILE>(data));
  const SIZE_T size = ::GlobalSize(data);
  const void* bytes = ::GlobalLock(data);
  if (!bytes) return size == 0 ? std::optional<std::string>("") : std::nullopt;
  const unique_global_lock lock(data);
  return std::string(static_cast<const char*>(bytes), size);
}

std::vector<UINT> ListedFormats() {
  const unique_open_clipboard clipboard = OpenForReading();
  std::vector<UINT> formats;
  for (UINT id = ::EnumClipboardFormats(0); id != 0; id = ::EnumClipboardFormats(id)) formats.push_back(id);
  return formats;
}

std::string Bytes(const void* data, std::size_t size) {
  return std::string(static_cast<const char*>(data), size);
}

// A 2x2 picture, 32 bits a pixel, as CF_DIB holds it.
std::string SmallDib() {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = 16;
  const std::uint32_t pixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456};
  return Bytes(&header, sizeof header) + Bytes(pixels, sizeof pixels);
}

// Two files, one of them under a Cyrillic name, as Explorer's copy holds them.
std::string FileList() {
  DROPFILES head{};
  head.pFiles = sizeof head;
  head.fWide = TRUE;
  const std::wstring names = std::wstring(L"C:\\\u043F\u0430\u043F\u043A\u0430\\a.txt") +
                             L'\0' + L"C:\\b.txt" + L'\0' + L'\0';
  return Bytes(&head, sizeof head) + Bytes(names.data(), names.size() * sizeof(wchar_t));
}

UINT Registered(const wchar_t* name) { return ::RegisterClipboardFormatW(name); }

std::vector<UINT> SavedIds(const SavedClipboard& saved) {
  std::vector<UINT> ids;
  for (const auto& f : saved.formats) ids.push_back(f.id);
  return ids;
}

bool Contains(const std::vector<UINT>& ids, UINT id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

using test::ClipboardHolder;

// ---------------------------------------------------------------------------

TEST(ClipboardSavePlan, KeepsWhatCannotBeMadeAgainAndFailsOnWhatCannotBeKept) {
  const UINT html = 0xC101;
  const UINT dataObject = 0xC102;
  const UINT olePrivate = 0xC103;
  struct Case {
    const char* name;
    std::vector<ListedFormat> listed;
    std::optional<std::vector<PlannedFormat>> expected;
  };
  using F = ListedFormat;
  const auto block = [](F f) { return PlannedFormat{f, SaveAs::Block}; };
  const std::vector<Case> cases = {
      {"nothing", {}, std::vector<PlannedFormat>{}},
      {"Unicode text: the ANSI and OEM forms are made from it",
       {{CF_UNICODETEXT}, {CF_LOCALE}, {CF_TEXT}, {CF_OEMTEXT}},
       std::vector{block({CF_UNICODETEXT}), block({CF_LOCALE})}},
      {"ANSI text: its Unicode form carries it whole",
       {{CF_TEXT}, {CF_LOCALE}, {CF_UNICODETEXT}, {CF_OEMTEXT}},
       std::vector{block({CF_LOCALE}), block({CF_UNICODETEXT})}},
      {"OEM text alone", {{CF_OEMTEXT}}, std::vector{block({CF_OEMTEXT})}},
      {"a DIB: the V5 and bitmap forms are made from it",
       {{CF_DIB}, {CF_BITMAP}, {CF_DIBV5}, {CF_PALETTE}},
       std::vector{block({CF_DIB})}},
      {"a V5 DIB: the plain DIB is made from it",
       {{CF_DIBV5}, {CF_BITMAP}, {CF_DIB}},
       std::vector{block({CF_DIBV5})}},
      {"a bitmap with no DIB", {{CF_BITMAP}, {CF_PALETTE}},
       std::vector{PlannedFormat{{CF_BITMAP}, SaveAs::DibOfBitmap}}},
      {"a metafile: the old form is made from it",
       {{CF_ENHMETAFILE}, {CF_METAFILEPICT}},
       std::vector{PlannedFormat{{CF_ENHMETAFILE}, SaveAs::Metafile}}},
      {"an old metafile alone cannot be kept", {{CF_METAFILEPICT}}, std::nullopt},
      {"an old metafile beside text loses the picture", {{CF_UNICODETEXT}, {CF_METAFILEPICT}},
       std::nullopt},
      {"a palette alone", {{CF_PALETTE}}, std::nullopt},
      {"owner-drawn beside text", {{CF_OWNERDISPLAY}, {CF_UNICODETEXT}},
       std::vector{block({CF_UNICODETEXT})}},
      {"owner-drawn alone", {{CF_OWNERDISPLAY}}, std::nullopt},
      {"owner-drawn beside a locale only", {{CF_OWNERDISPLAY}, {CF_LOCALE}}, std::nullopt},
      {"private handles beside a file list", {{CF_PRIVATEFIRST + 3}, {CF_GDIOBJFIRST}, {CF_HDROP}},
       std::vector{block({CF_HDROP})}},
      {"a private handle alone", {{CF_GDIOBJLAST}}, std::nullopt},
      {"registered formats by name, OLE's notes left out",
       {{dataObject, "DataObject"}, {html, "HTML Format"}, {olePrivate, "Ole Private Data"},
        {CF_UNICODETEXT}},
       std::vector{block({html, "HTML Format"}), block({CF_UNICODETEXT})}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlanClipboardSave(c.listed), c.expected) << c.name;
  }
}

// A picture the clipboard holds only as a bitmap survives as a DIB of the
// same pixels.
TEST(ClipboardPicture, BitmapBecomesADibOfItsPixels) {
  const unique_window_dc screen(nullptr);
  const unique_hbitmap bitmap(::CreateCompatibleBitmap(screen.get(), 3, 2));
  ASSERT_TRUE(bitmap);
  {
    const unique_hdc dc(::CreateCompatibleDC(screen.get()));
    const HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
    const COLORREF colours[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                    {RGB(1, 2, 3), RGB(255, 255, 255), RGB(0, 0, 0)}};
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) ::SetPixel(dc.get(), x, y, colours[y][x]);
    }
    ::SelectObject(dc.get(), old);
  }
  const std::optional<std::string> dib = DibOfBitmap(bitmap.get());
  ASSERT_TRUE(dib);
  BITMAPINFOHEADER header{};
  ASSERT_EQ(dib->size(), sizeof header + 3 * 2 * 4);
  std::memcpy(&header, dib->data(), sizeof header);
  EXPECT_EQ(header.biWidth, 3);
  EXPECT_EQ(header.biHeight, 2);  // bottom-up: the last row first
  EXPECT_EQ(header.biBitCount, 32);
  std::uint32_t pixels[6] = {};
  std::memcpy(pixels, dib->data() + sizeof header, sizeof pixels);
  const std::uint32_t expected[6] = {0x010203, 0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pixels[i] & 0xFFFFFF, expected[i]) << "pixel " << i;
  EXPECT_EQ(DibOfBitmap(nullptr), std::nullopt);
}

// What the user had copied comes back byte for byte once the paste is over,
// and the system's other forms of it are made again.
TEST(PasteClipboard, SavedContentsComeBackAsTheyWere) {
  const UINT html = Registered(L"HTML Format");
  const std::string htmlBytes = "Version:0.9\r\n<b>\xD0\xB6\xD0\xB8\xD1\x80</b>";  // "жир" in UTF-8
  {
    ClipboardFiller filler;
    filler.PutText(L"\u0421\u044A\u0435\u0448\u044C \u0435\u0449\u0451 \u2713\r\n2");
    filler.Put(CF_DIB, SmallDib());
    filler.Put(html, htmlBytes);
    filler.Put(CF_HDROP, FileList());
    filler.PutMetafile();
  }
  const UINT compared[] = {CF_UNICODETEXT, CF_TEXT, CF_DIB, html, CF_HDROP, CF_ENHMETAFILE};
  std::vector<std::optional<std::string>> before;
  for (const UINT format : compared) before.push_back(Read(format));
  for (std::size_t i = 0; i < before.size(); ++i) ASSERT_TRUE(before[i]) << "format " << compared[i];
  EXPECT_EQ(before[2], SmallDib());
  EXPECT_EQ(before[4], FileList());

  PasteClipboard paste;
  const std::optional<SavedClipboard> saved = paste.Save();
  ASSERT_TRUE(saved);
  const std::vector<UINT> ids = SavedIds(*saved);
  for (const UINT kept : {UINT(CF_UNICODETEXT), UINT(CF_DIB), html, UINT(CF_HDROP), UINT(CF_ENHMETAFILE)}) {
    EXPECT_TRUE(Contains(ids, kept)) << "format " << kept << " not saved";
  }
  for (const UINT madeAgain : {CF_TEXT, CF_OEMTEXT, CF_BITMAP, CF_DIBV5, CF_METAFILEPICT}) {
    EXPECT_FALSE(Contains(ids, madeAgain)) << "format " << madeAgain << " saved";
  }
  const auto htmlSaved = std::find_if(saved->formats.begin(), saved->formats.end(),
                                      [&](const auto& f) { return f.id == html; });
  ASSERT_NE(htmlSaved, saved->formats.end());
  EXPECT_EQ(htmlSaved->name, "HTML Format");

  ASSERT_TRUE(paste.Offer(u"\u0432\u0441\u0442\u0430\u0432\u043A\u0430"));
  EXPECT_FALSE(::IsClipboardFormatAvailable(CF_DIB));
  EXPECT_FALSE(::IsClipboardFormatAvailable(html));
  ASSERT_TRUE(paste.Restore(*saved));

  for (std::size_t i = 0; i < std::size(compared); ++i) {
    EXPECT_EQ(Read(compared[i]), before[i]) << "format " << compared[i];
  }
  EXPECT_EQ(Win32Clipboard().ReadText().text, "Съешь ещё ✓\r\n2");
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP)) << "the picture's other forms are made again";
}

// An owner that promised a format and then fails to render it: what cannot
// be put back is not taken away.
TEST(PasteClipboard, FormatThatFailsToRenderFailsTheSave) {
  const UINT promised = Registered(L"QuipstreamTests promised");
  ClipboardFiller filler;  // its window stays the owner, and renders nothing
  filler.PutText(L"\u0441\u0432\u043E\u0451");
  filler.PutPromise(promised);
  filler.Close();
  const std::vector<UINT> listedBefore = ListedFormats();
  ASSERT_TRUE(Contains(listedBefore, promised));
  const DWORD sequence = ::GetClipboardSequenceNumber();

  EXPECT_EQ(PasteClipboard().Save(), std::nullopt);

  EXPECT_EQ(::GetClipboardSequenceNumber(), sequence);
  EXPECT_EQ(ListedFormats(), listedBefore);
  EXPECT_EQ(Win32Clipboard().ReadText().text, "своё");
}

TEST(PasteClipboard, EmptyClipboardSavesAsNothingAndComesBackEmpty) {
  { ClipboardFiller(); }
  PasteClipboard paste;
  const std::optional<SavedClipboard> saved = paste.Save();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->formats.empty());
  ASSERT_TRUE(paste.Offer(u"x"));
  ASSERT_TRUE(paste.Restore(*saved));
  EXPECT_EQ(::CountClipboardFormats(), 0);
  EXPECT_TRUE(ListedFormats().empty());
}

// A mark saved with no data (another program's "Clipboard Viewer Ignore",
// say) must still be there once the contents come back.
TEST(PasteClipboard, FormatWithNoDataComesBack) {
  const SavedClipboard saved{{{CF_UNICODETEXT, "", std::string("a\0b\0\0\0", 6)},
                              {0, "Clipboard Viewer Ignore", ""}}};
  PasteClipboard paste;
  ASSERT_TRUE(paste.Restore(saved));
  EXPECT_TRUE(::IsClipboardFormatAvailable(Registered(L"Clipboard Viewer Ignore")));
  EXPECT_EQ(Read(CF_UNICODETEXT), saved.formats[0].bytes);
}

// Held by another program, the clipboard is left as it is; the paste is
// typed instead.
TEST(PasteClipboard, ClipboardHeldOpenIsLeftAlone) {
  { ClipboardFiller().PutText(L"\u043C\u043E\u0451"); }
  PasteClipboard paste;
  const std::optional<SavedClipboard> saved = paste.Save();
  ASSERT_TRUE(saved);
  const DWORD sequence = ::GetClipboardSequenceNumber();
  {
    const ClipboardHolder holder;
    EXPECT_FALSE(paste.Offer(u"\u0447\u0443\u0436\u043E\u0435"));
    EXPECT_EQ(paste.Save(), std::nullopt);
    EXPECT_FALSE(paste.Restore(SavedClipboard{}));
    EXPECT_FALSE(paste.Taken());
  }
  EXPECT_EQ(::GetClipboardSequenceNumber(), sequence);
  EXPECT_EQ(Win32Clipboard().ReadText().text, "моё");
}

// The offer wears the marks that keep histories away, and this program's
// own reads do not render it: the target's request must still come.
TEST(PasteClipboard, OfferIsMarkedAndNotRenderedForThisProgram) {
  PasteClipboard paste;
  ASSERT_TRUE(paste.Offer(u"\u0442\u0430\u0439\u043D\u0430"));
  for (const wchar_t* mark : {L"ExcludeClipboardContentFromMonitorProcessing", L"Clipboard Viewer Ignore",
                              L"CanIncludeInClipboardHistory", L"CanUploadToCloudClipboard"}) {
    EXPECT_TRUE(::IsClipboardFormatAvailable(Registered(mark))) << WideToUtf8(mark);
  }
  const std::string zero(sizeof(DWORD), '\0');
  EXPECT_EQ(Read(Registered(L"CanIncludeInClipboardHistory")), zero);
  EXPECT_EQ(Read(Registered(L"CanUploadToCloudClipboard")), zero);
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_UNICODETEXT));

  const HistoryClip clip = Win32Clipboard().ReadForHistory();
  EXPECT_TRUE(clip.isPrivate);
  EXPECT_EQ(clip.content.text, "");

  EXPECT_EQ(Win32Clipboard().ReadText().text, "") << "read on this thread";
  // This thread answers the request while the other one waits for it.
  std::optional<std::string> fromOtherThread = "unread";
  const unique_kernel_handle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::thread reader([&] {
    {
      const test::ProbeWindow window;
      if (::OpenClipboard(window.hwnd())) {
        const unique_open_clipboard clipboard(true);
        fromOtherThread = ReadTextBlock(::GetClipboardData(CF_UNICODETEXT)).has_value()
                              ? std::optional<std::string>("rendered")
                              : std::nullopt;
      }
    }
    ::SetEvent(done.get());
  });
  EXPECT_TRUE(PumpUntilSignalled(done.get(), 10000));
  reader.join();
  EXPECT_EQ(fromOtherThread, std::nullopt) << "read by another thread of this program";
  EXPECT_FALSE(paste.Taken());
}

// Another program asks for the text while it holds the clipboard open, and
// has it once it lets go: only then is the paste taken.
TEST(PasteClipboard, AnotherProgramTakesTheOfferedText) {
  const std::u16string text = u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440\r\n\xD83D\xDE00 \u2116 5";
  const test::ScratchFolder folder;
  const std::wstring out = folder.wide() + L"\\read.txt";
  PasteClipboard paste;
  ASSERT_TRUE(paste.Offer(text));
  // Wine's bridge to the X clipboard, or a clipboard manager, must not
  // take it for the target when it hears of the change.
  const unique_kernel_handle never(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  PumpUntilSignalled(never.get(), 300);
  EXPECT_FALSE(paste.Taken()) << "nobody asked yet";

  ReaderProcess reader(out);
  ASSERT_TRUE(reader.WaitUntilRead()) << "the reader did not get the text";
  EXPECT_FALSE(paste.Taken()) << "the reader still holds the clipboard";
  EXPECT_EQ(reader.Finish(), kRead);
  EXPECT_TRUE(paste.Taken());
  EXPECT_EQ(FileText(out), std::wstring(text.begin(), text.end()));

  // A new offer waits for its own request.
  ASSERT_TRUE(paste.Offer(u"\u0435\u0449\u0451"));
  EXPECT_FALSE(paste.Taken());
  ASSERT_TRUE(paste.Restore(SavedClipboard{}));
}

}  // namespace
}  // namespace qs::win32
