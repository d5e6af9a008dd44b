// clipdata: the clipboard as a test sets and reads it, beyond what xclip
// can put there at once.
//
//   clipdata.exe set TEXTFILE   the UTF-8 file's text (CF_UNICODETEXT), a
//                               2x2 picture (CF_DIB) and "HTML Format"
//   clipdata.exe dump           one line of JSON: every format the
//                               clipboard lists, in order, with its name,
//                               its size and a checksum of its bytes (GDI
//                               object formats without them)
// Exits 0 on success, 3 when the clipboard cannot be opened.

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "probe/json_text.h"
#include "probe/utf8_file.h"

namespace {

bool OpenWithRetries() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(10);
  }
  return false;
}

bool Put(UINT format, const void* bytes, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return false;
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  if (SetClipboardData(format, block)) return true;
  GlobalFree(block);
  return false;
}

// A bottom-up 2x2 picture of 24 bits: red, green / blue, white.
std::string Picture() {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = 16;
  const unsigned char pixels[16] = {255, 0, 0, 255, 255, 255, 0, 0,  // blue, white, padding
                                    0, 0, 255, 0, 255, 0, 0, 0};     // red, green, padding
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(pixels), sizeof pixels);
  return bytes;
}

int Set(const wchar_t* textFile) {
  const std::wstring text = ReadUtf8File(textFile);
  const std::string picture = Picture();
  const char html[] =
      "Version:0.9\r\nStartHTML:0000000097\r\nEndHTML:0000000170\r\nStartFragment:0000000131\r\n"
      "EndFragment:0000000134\r\n<html><body><!--StartFragment--><b>x</b><!--EndFragment--></body>"
      "</html>";
  if (!OpenWithRetries()) return 3;
  EmptyClipboard();
  const bool put = Put(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t)) &&
                   Put(CF_DIB, picture.data(), picture.size()) &&
                   Put(RegisterClipboardFormatW(L"HTML Format"), html, sizeof html);
  CloseClipboard();
  return put ? 0 : 4;
}

// FNV-1a over the block's bytes.
std::uint32_t Checksum(const unsigned char* bytes, std::size_t size) {
  std::uint32_t sum = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) sum = (sum ^ bytes[i]) * 16777619u;
  return sum;
}

bool IsGdiObject(UINT format) {
  return format == CF_BITMAP || format == CF_PALETTE || format == CF_ENHMETAFILE ||
         format == CF_METAFILEPICT || (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST);
}

int Dump() {
  if (!OpenWithRetries()) return 3;
  std::string out = "[";
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    wchar_t name[256] = L"";
    GetClipboardFormatNameW(format, name, 256);
    if (out.size() > 1) out += ",";
    out += "{\"id\":" + std::to_string(format) + ",\"name\":" + JsonString(name);
    if (!IsGdiObject(format)) {
      HANDLE data = GetClipboardData(format);
      const auto* bytes = data ? static_cast<const unsigned char*>(GlobalLock(data)) : nullptr;
      if (bytes) {
        const std::size_t size = GlobalSize(data);
        out += ",\"size\":" + std::to_string(size) +
               ",\"sum\":" + std::to_string(Checksum(bytes, size));
        GlobalUnlock(data);
      } else {
        out += ",\"size\":null";
      }
    }
    out += "}";
  }
  CloseClipboard();
  out += "]\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const std::wstring command = argv && argc > 1 ? argv[1] : L"";
  const std::wstring file = argv && argc > 2 ? argv[2] : L"";
  LocalFree(argv);
  if (command == L"set" && argc == 3) return Set(file.c_str());
  if (command == L"dump" && argc == 2) return Dump();
  std::fputs("usage: clipdata.exe set TEXTFILE | dump\n", stderr);
  return 2;
}
