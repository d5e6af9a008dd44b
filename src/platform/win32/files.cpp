#include "platform/win32/files.h"

#include <windows.h>
// windows.h maps CopyFile to CopyFileW, which would rename our method.
#undef CopyFile

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/win32/handle_types.h"
#include "platform/win32/open_to_read.h"
#include "platform/win32/text_convert.h"

namespace qs::win32 {
namespace {

FileResult Failed(DWORD code) { return {false, ErrorText(code)}; }

// WriteFile takes a DWORD count; large buffers go in slices.
bool WriteAll(HANDLE file, std::string_view bytes) {
  constexpr std::size_t kSlice = 1u << 30;
  while (!bytes.empty()) {
    const DWORD want = static_cast<DWORD>(std::min(bytes.size(), kSlice));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), want, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A name beside the target that no one else uses: CREATE_NEW refuses an
// existing file, so a clash only costs another try.
struct TempFile {
  std::wstring path;
  unique_file handle;
};

TempFile CreateTempBeside(const std::wstring& target, DWORD& error) {
  static std::atomic<unsigned> counter{0};
  const std::wstring stem = target + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    TempFile temp;
    temp.path = stem + std::to_wstring(counter++) + L".tmp";
    temp.handle.reset(::CreateFileW(temp.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));  // becomes the target
    if (temp.handle) return temp;
    error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return {};
}

// A sync tool or a virus scanner opens a file it has just seen change and
// holds it for a moment: the rename is tried again for a while before the
// save is reported as failed.
constexpr DWORD kHeldRetryMs = 100;
constexpr DWORD kHeldGiveUpMs = 2000;

bool HeldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

bool IsReadOnlyFile(const std::wstring& target) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_READONLY);
}

// A target another program holds without delete sharing is found before
// the rename, whose own error would be a bare "access denied".
DWORD CheckNotHeld(const std::wstring& target) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return ERROR_SUCCESS;  // nothing to keep; the rename reports what it meets
  }
  const unique_file probe(::CreateFileW(target.c_str(), DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return probe ? ERROR_SUCCESS : ::GetLastError();
}

// One rename over the target: at every instant the target is the whole old
// file or the whole new one. (ReplaceFileW moves the old file aside first,
// which leaves a moment without any.) A read-only target is the user's
// protection and is refused at once (Windows refuses to rename over one,
// Wine would not).
DWORD MoveIntoPlace(const std::wstring& temp, const std::wstring& target) {
  if (IsReadOnlyFile(target)) return ERROR_ACCESS_DENIED;
  for (DWORD waited = 0;; waited += kHeldRetryMs) {
    DWORD error = CheckNotHeld(target);
    if (error == ERROR_SUCCESS) {
      if (::MoveFileExW(temp.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return ERROR_SUCCESS;
      }
      error = ::GetLastError();
    }
    if (!HeldByAnother(error) || waited >= kHeldGiveUpMs || IsReadOnlyFile(target)) return error;
    ::Sleep(kHeldRetryMs);
  }
}

std::int64_t TicksOf(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

// Opens what a path names, through any symbolic link, to ask about it only.
unique_file OpenToQuery(const std::wstring& path) {
  return unique_file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// "\\?\C:\x" as "C:\x"; a share's final path is left as it is.
std::wstring_view WithoutLongPrefix(std::wstring_view path) {
  if (path.starts_with(L"\\\\?\\") && !path.starts_with(L"\\\\?\\UNC\\")) path.remove_prefix(4);
  return path;
}

// The file a symbolic link points at (a settings file kept in a cloud
// folder and linked beside the exe): a save writes and renames there, so
// the link stays a link. Windows shows such a link as a reparse point; Wine
// shows a Unix link as a plain file, so every path that names an existing
// file is asked for its final path. Any other path, and a link whose target
// is gone, is the path itself.
std::wstring ResolvedTarget(const std::wstring& path) {
  const unique_file file = OpenToQuery(path);
  if (!file) return path;
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(file.get(), final.data(),
                                                static_cast<DWORD>(final.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return path;
    if (n < final.size()) {
      final.resize(n);
      break;
    }
    final.resize(n);  // n is the room needed, the terminating zero included
  }
  // The same name, written otherwise, stays as the caller wrote it.
  if (::CompareStringOrdinal(WithoutLongPrefix(final).data(),
                             static_cast<int>(WithoutLongPrefix(final).size()), path.data(),
                             static_cast<int>(path.size()), TRUE) == CSTR_EQUAL) {
    return path;
  }
  return final;
}

// The folder listing gives a symbolic link's own time and size: for a link
// the target's are asked of the target. None when the target is gone.
bool StampTarget(const std::wstring& path, FolderFile& file) {
  const unique_file target = OpenToQuery(path);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!target || !::GetFileInformationByHandle(target.get(), &info)) return false;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  file.lastWrite = TicksOf(info.ftLastWriteTime);
  file.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  return true;
}

}  // namespace

unique_file OpenToRead(const std::wstring& path) {
  return unique_file(::CreateFileW(path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                   nullptr));
}

std::string Win32Files::ExecutablePath() const {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A full buffer means the path was cut; long paths reach 32767 units.
    if (n < buffer.size()) {
      buffer.resize(n);
      return WideToUtf8(buffer);
    }
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string Win32Files::ExecutableFolder() const {
  std::string path = ExecutablePath();
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

PathKind Win32Files::KindOf(const std::string& path) const {
  const DWORD attributes = ::GetFileAttributesW(Utf8ToWide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    switch (::GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_NAME:
        return PathKind::Missing;
      default:
        return PathKind::Unknown;
    }
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
  if (attributes & FILE_ATTRIBUTE_READONLY) return PathKind::ReadOnlyFile;
  return PathKind::File;
}

std::vector<FolderFile> Win32Files::ListFiles(const std::string& folder) const {
  std::vector<FolderFile> files;
  WIN32_FIND_DATAW found{};
  // Basic: no short names, which a caller matching names must not see.
  const unique_find search(::FindFirstFileExW((Utf8ToWide(folder) + L"*").c_str(),
                                              FindExInfoBasic, &found, FindExSearchNameMatch,
                                              nullptr, 0));
  if (!search) return files;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::uint64_t size = (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
    FolderFile file{WideToUtf8(found.cFileName), TicksOf(found.ftLastWriteTime), size};
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        !StampTarget(Utf8ToWide(folder) + found.cFileName, file)) {
      continue;
    }
    files.push_back(std::move(file));
  } while (::FindNextFileW(search.get(), &found));
  return files;
}

FileContents Win32Files::ReadAll(const std::string& path) const {
  FileContents result;
  const unique_file file = OpenToRead(Utf8ToWide(path));
  if (!file) {
    result.error = LastErrorText();
    return result;
  }
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
    result.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  }
  // Read to the end rather than to the size: a writer sharing the file may
  // change its length meanwhile.
  char chunk[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) {
      result.bytes.clear();
      result.error = LastErrorText();
      return result;
    }
    if (got == 0) break;
    result.bytes.append(chunk, got);
  }
  result.ok = true;
  return result;
}

FileResult Win32Files::ReplaceAtomically(const std::string& path, std::string_view bytes) {
  const std::wstring target = ResolvedTarget(Utf8ToWide(path));
  DWORD error = ERROR_SUCCESS;
  TempFile temp = CreateTempBeside(target, error);
  if (!temp.handle) return Failed(error);

  if (!WriteAll(temp.handle.get(), bytes) || !::FlushFileBuffers(temp.handle.get())) {
    error = ::GetLastError();
  }
  // Closing flushes what is left; a failure here is a failed write too.
  if (!::CloseHandle(temp.handle.release()) && error == ERROR_SUCCESS) error = ::GetLastError();
  if (error == ERROR_SUCCESS) error = MoveIntoPlace(temp.path, target);
  if (error != ERROR_SUCCESS) {
    ::DeleteFileW(temp.path.c_str());
    return Failed(error);
  }
  return {true, {}};
}

FileResult Win32Files::CopyFile(const std::string& from, const std::string& to) {
  if (!::CopyFileW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(), FALSE)) {
    return Failed(::GetLastError());
  }
  return {true, {}};
}

FileResult Win32Files::Remove(const std::string& path) {
  if (!::DeleteFileW(Utf8ToWide(path).c_str())) return Failed(::GetLastError());
  return {true, {}};
}

FileResult Win32Files::CreateFolder(const std::string& path) {
  if (!::CreateDirectoryW(Utf8ToWide(path).c_str(), nullptr) &&
      ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return Failed(::GetLastError());
  }
  return {true, {}};
}

}  // namespace qs::win32
