// The shared folder's adapter: a look runs on its worker, lists the *.json
// files, reads the unknown ones sharing everything and leaves nothing open.
#include "platform/win32/shared_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/win32/handle_types.h"
#include "platform/win32/text_convert.h"
#include "win32/test_environment.h"

namespace qs::win32 {
namespace {

using test::ScratchFolder;

void WriteRaw(const std::wstring& path, const std::string& bytes) {
  unique_file file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file) << LastErrorText();
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

// Asks for a look and waits for its end, as the window's timer would over
// several ticks.
FolderLook LookThroughTheWorker(Win32SharedFolder& port, const std::string& folder,
                                std::vector<FolderFile> known = {}) {
  port.RequestLook(folder, std::move(known));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto look = port.TakeLook()) return std::move(*look);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ADD_FAILURE() << "no look ended within 10 s";
  return {};
}

const LookedFile* Find(const FolderLook& look, const std::string& name) {
  for (const LookedFile& f : look.files) {
    if (f.stamp.name == name) return &f;
  }
  return nullptr;
}

const std::wstring kCyrillic = L"\u041E\u0442\u0434\u0435\u043B.json";  // Отдел.json
const std::string kCyrillicUtf8 = "\xD0\x9E\xD1\x82\xD0\xB4\xD0\xB5\xD0\xBB.json";

TEST(Win32SharedFolder, ListsTheJsonFilesAndReadsTheUnknownOnes) {
  ScratchFolder dir;
  WriteRaw(dir.wide() + L"\\" + kCyrillic, "{\"entries\": []}");
  WriteRaw(dir.wide() + L"\\known.JSON", "known bytes");
  WriteRaw(dir.wide() + L"\\notes.txt", "not listed");
  WriteRaw(dir.wide() + L"\\data.json5", "not listed");
  ASSERT_TRUE(::CreateDirectoryW((dir.wide() + L"\\folder.json").c_str(), nullptr));

  Win32SharedFolder port;
  const FolderLook first = LookThroughTheWorker(port, dir.utf8());
  ASSERT_TRUE(first.reached) << first.error;
  ASSERT_EQ(first.files.size(), 2u);
  const LookedFile* cyrillic = Find(first, kCyrillicUtf8);
  ASSERT_NE(cyrillic, nullptr);
  EXPECT_TRUE(cyrillic->wasRead);
  EXPECT_TRUE(cyrillic->contents.ok) << cyrillic->contents.error;
  EXPECT_EQ(cyrillic->contents.bytes, "{\"entries\": []}");
  EXPECT_EQ(cyrillic->stamp.size, 15u);
  const LookedFile* known = Find(first, "known.JSON");
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->contents.bytes, "known bytes");

  // With a trailing separator too; a known version is listed, not read.
  const FolderLook second = LookThroughTheWorker(port, dir.utf8() + "\\", {known->stamp});
  ASSERT_TRUE(second.reached) << second.error;
  ASSERT_NE(Find(second, "known.JSON"), nullptr);
  EXPECT_FALSE(Find(second, "known.JSON")->wasRead);
  EXPECT_TRUE(Find(second, "known.JSON")->contents.bytes.empty());
  EXPECT_TRUE(Find(second, kCyrillicUtf8)->wasRead);
}

TEST(Win32SharedFolder, AFileHeldExclusivelyDoesNotReadThisTimeAndReadsTheNext) {
  ScratchFolder dir;
  const std::wstring path = dir.wide() + L"\\held.json";
  WriteRaw(path, "{}");
  Win32SharedFolder port;
  {
    const unique_file held(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held) << LastErrorText();
    const FolderLook look = LookThroughTheWorker(port, dir.utf8());
    ASSERT_TRUE(look.reached) << look.error;
    ASSERT_EQ(look.files.size(), 1u);
    EXPECT_TRUE(look.files[0].wasRead);
    EXPECT_FALSE(look.files[0].contents.ok);
    EXPECT_FALSE(look.files[0].contents.error.empty());
  }
  const FolderLook next = LookThroughTheWorker(port, dir.utf8());
  ASSERT_EQ(next.files.size(), 1u);
  EXPECT_TRUE(next.files[0].contents.ok) << next.files[0].contents.error;
  EXPECT_EQ(next.files[0].contents.bytes, "{}");
}

TEST(Win32SharedFolder, LeavesNothingOpenAfterALook) {
  ScratchFolder dir;
  WriteRaw(dir.wide() + L"\\" + kCyrillic, "{}");
  WriteRaw(dir.wide() + L"\\b.json", "{}");
  Win32SharedFolder port;
  ASSERT_EQ(LookThroughTheWorker(port, dir.utf8()).files.size(), 2u);
  // A file still open without delete sharing, or a search still open on
  // the folder, would refuse these.
  EXPECT_TRUE(::MoveFileExW((dir.wide() + L"\\" + kCyrillic).c_str(),
                            (dir.wide() + L"\\renamed.json").c_str(), 0))
      << LastErrorText();
  EXPECT_TRUE(::DeleteFileW((dir.wide() + L"\\b.json").c_str())) << LastErrorText();
  const unique_file exclusive(::CreateFileW((dir.wide() + L"\\renamed.json").c_str(),
                                            GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(exclusive) << LastErrorText();
}

TEST(Win32SharedFolder, AMissingFolderIsNotReachedAnEmptyOneIs) {
  ScratchFolder dir;
  Win32SharedFolder port;
  const FolderLook empty = LookThroughTheWorker(port, dir.utf8());
  EXPECT_TRUE(empty.reached) << empty.error;
  EXPECT_TRUE(empty.files.empty());

  const FolderLook missing = LookThroughTheWorker(port, dir.utf8() + "\\gone");
  EXPECT_FALSE(missing.reached);
  EXPECT_FALSE(missing.error.empty());

  const FolderLook share = LookThroughTheWorker(port, "\\\\no-such-server-here\\share");
  EXPECT_FALSE(share.reached);
}

TEST(Win32SharedFolder, OneLookAtATimeAndEachHandedOverOnce) {
  ScratchFolder dir;
  WriteRaw(dir.wide() + L"\\a.json", "{}");
  Win32SharedFolder port;
  port.RequestLook(dir.utf8(), {});
  port.RequestLook(dir.utf8() + "\\gone", {});  // ignored: one is under way
  const FolderLook look = LookThroughTheWorker(port, dir.utf8());
  EXPECT_TRUE(look.reached);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(port.TakeLook().has_value());
}

}  // namespace
}  // namespace qs::win32
