#include "platform/win32/shared_folder.h"

#include <windows.h>
#undef CopyFile  // windows.h would rename FilePort::CopyFile in files.h

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/win32/files.h"
#include "platform/win32/handle_types.h"
#include "platform/win32/text_convert.h"

namespace qs::win32 {

namespace {

// How long the destructor waits for a look under way before it leaves the
// worker behind (see the destructor).
constexpr auto kExitWait = std::chrono::milliseconds(500);

std::int64_t TicksOf(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

bool EndsWithJson(std::wstring_view name) {
  constexpr std::wstring_view kExtension = L".json";
  if (name.size() <= kExtension.size()) return false;
  const std::wstring_view tail = name.substr(name.size() - kExtension.size());
  return ::CompareStringOrdinal(tail.data(), static_cast<int>(tail.size()), kExtension.data(),
                                static_cast<int>(kExtension.size()), TRUE) == CSTR_EQUAL;
}

bool IsKnown(const FolderFile& file, const std::vector<FolderFile>& known) {
  return std::any_of(known.begin(), known.end(), [&](const FolderFile& k) {
    return k.name == file.name && k.lastWrite == file.lastWrite && k.size == file.size;
  });
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

struct Win32SharedFolder::State {
  std::mutex mutex;
  std::condition_variable wake;  // a request, or stop
  std::condition_variable ended;  // the worker has returned
  struct Request {
    std::string folder;
    std::vector<FolderFile> known;
  };
  std::optional<Request> request;
  bool busy = false;
  std::optional<FolderLook> finished;
  bool stop = false;
  bool workerEnded = false;
};

void Win32SharedFolder::Work(std::shared_ptr<State> state) {
  std::unique_lock lock(state->mutex);
  for (;;) {
    state->wake.wait(lock, [&] { return state->stop || state->request; });
    if (state->stop) break;
    auto request = std::move(*state->request);
    state->request.reset();
    state->busy = true;
    lock.unlock();
    FolderLook look = Win32SharedFolder::LookAt(request.folder, request.known);
    lock.lock();
    state->busy = false;
    state->finished = std::move(look);
  }
  state->workerEnded = true;
  state->ended.notify_all();
}

Win32SharedFolder::Win32SharedFolder()
    : state_(std::make_shared<State>()), worker_(Work, state_) {}

// A look held by a share that has gone may not end for tens of seconds, and
// the program must still close at once. The worker shares the state rather
// than borrowing it, so it can be left behind: after a short wait it is
// detached, ends its call whenever the system lets it (touching only the
// state it co-owns), or ends with the process. It holds no lock of ours
// meanwhile, and no file under the folder stays open past its call.
Win32SharedFolder::~Win32SharedFolder() {
  std::unique_lock lock(state_->mutex);
  state_->stop = true;
  state_->wake.notify_all();
  const bool ended = state_->ended.wait_for(lock, kExitWait, [&] { return state_->workerEnded; });
  lock.unlock();
  if (ended) {
    worker_.join();
  } else {
    worker_.detach();
  }
}

void Win32SharedFolder::RequestLook(const std::string& folder, std::vector<FolderFile> known) {
  const std::lock_guard lock(state_->mutex);
  if (state_->request || state_->busy || state_->finished) return;
  state_->request = State::Request{folder, std::move(known)};
  state_->wake.notify_all();
}

std::optional<FolderLook> Win32SharedFolder::TakeLook() {
  const std::lock_guard lock(state_->mutex);
  std::optional<FolderLook> look = std::move(state_->finished);
  state_->finished.reset();
  return look;
}

FolderLook Win32SharedFolder::LookAt(const std::string& folder, const std::vector<FolderFile>& known) {
  FolderLook look;
  std::wstring base = Utf8ToWide(folder);
  if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';

  // Listed whole before anything is read, so that a share lost halfway is
  // not taken for a folder whose files were removed.
  WIN32_FIND_DATAW found{};
  const unique_find search(::FindFirstFileExW((base + L"*.json").c_str(), FindExInfoBasic, &found,
                                              FindExSearchNameMatch, nullptr,
                                              FIND_FIRST_EX_LARGE_FETCH));
  if (!search) {
    const DWORD error = ::GetLastError();
    // No match in a folder that is there: an empty library.
    if (error == ERROR_FILE_NOT_FOUND && IsFolder(base)) {
      look.reached = true;
    } else {
      look.error = ErrorText(error);
    }
    return look;
  }
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // The pattern also matches short names; only the long one counts.
    if (!EndsWithJson(found.cFileName)) continue;
    LookedFile file;
    file.stamp = {WideToUtf8(found.cFileName), TicksOf(found.ftLastWriteTime),
                  (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow};
    look.files.push_back(std::move(file));
  } while (::FindNextFileW(search.get(), &found));
  if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) {
    look.error = ErrorText(error);
    look.files.clear();
    return look;
  }
  look.reached = true;

  // Each file is opened sharing everything, read whole and closed at once.
  const Win32Files files;
  for (LookedFile& file : look.files) {
    if (IsKnown(file.stamp, known)) continue;
    file.wasRead = true;
    file.contents = files.ReadAll(WideToUtf8(base) + file.stamp.name);
  }
  return look;
}

}  // namespace qs::win32
