// Files: the settings file must survive any failed save, byte for byte.
#include "platform/win32/files.h"

#include <windows.h>
#undef CopyFile  // windows.h would rename FilePort::CopyFile here

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/handle_types.h"
#include "platform/win32/open_to_read.h"
#include "platform/win32/text_convert.h"
#include "win32/test_environment.h"

namespace qs::win32 {
namespace {

using test::ScratchFolder;

// Bytes that a text-mode write or a stray conversion would alter.
const std::string kAwkwardBytes = std::string("line1\r\nline2\n\0\xC0\xFF\x1A end", 22);

void WriteRaw(const std::string& path, const std::string& bytes) {
  unique_file file(::CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file) << LastErrorText();
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

std::string ReadRaw(const std::string& path) {
  FileContents contents = Win32Files().ReadAll(path);
  EXPECT_TRUE(contents.ok) << contents.error;
  return contents.bytes;
}

TEST(Win32Files, ExecutablePathAndFolderNameThisProgram) {
  Win32Files files;
  const std::string path = files.ExecutablePath();
  const std::string folder = files.ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(path, folder + "quipstream_win32_tests.exe");
  EXPECT_TRUE(files.Exists(path));
}

void SetReadOnly(const std::string& path, bool readOnly) {
  ASSERT_TRUE(::SetFileAttributesW(Utf8ToWide(path).c_str(),
                                   readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL))
      << LastErrorText();
}

TEST(Win32Files, KindOfTellsWhatStandsAtAPath) {
  ScratchFolder dir;
  WriteRaw(dir.File(L"Settings.xml"), "x");
  WriteRaw(dir.File(L"locked.xml"), "x");
  SetReadOnly(dir.File(L"locked.xml"), true);
  Win32Files files;
  EXPECT_EQ(files.KindOf(dir.File(L"Settings.xml")), PathKind::File);
  EXPECT_EQ(files.KindOf(dir.File(L"locked.xml")), PathKind::ReadOnlyFile);
  EXPECT_EQ(files.KindOf(dir.utf8()), PathKind::Folder);
  EXPECT_EQ(files.KindOf(dir.File(L"missing.xml")), PathKind::Missing);
  EXPECT_EQ(files.KindOf(dir.File(L"no-such-folder\\Settings.xml")), PathKind::Missing);
  EXPECT_TRUE(files.Exists(dir.File(L"locked.xml")));
  EXPECT_FALSE(files.Exists(dir.utf8()));
  SetReadOnly(dir.File(L"locked.xml"), false);
}

TEST(Win32Files, ListFilesGivesNamesSizesAndWriteOrderButNoFolders) {
  ScratchFolder dir;
  const std::wstring cyrillic = L"\u041D\u0430\u0441\u0442\u0440\u043E\u0439\u043A\u0438.xml";
  WriteRaw(dir.File(L"older.tmp"), "1");
  WriteRaw(dir.File(cyrillic), "22");
  ASSERT_TRUE(::CreateDirectoryW((dir.wide() + L"\\sub").c_str(), nullptr));
  // Write times set apart, as two saves a second apart would leave them.
  const auto setTime = [&](const std::wstring& name, std::uint64_t ticks) {
    unique_file file(::CreateFileW((dir.wide() + L"\\" + name).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << LastErrorText();
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &time)) << LastErrorText();
  };
  setTime(L"older.tmp", 133000000000000000ull);
  setTime(cyrillic, 133000000010000000ull);

  Win32Files files;
  std::vector<FolderFile> listed = files.ListFiles(dir.utf8() + "\\");
  std::sort(listed.begin(), listed.end(),
            [](const FolderFile& a, const FolderFile& b) { return a.lastWrite < b.lastWrite; });
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].name, "older.tmp");
  EXPECT_EQ(listed[1].name, WideToUtf8(cyrillic));
  EXPECT_LT(listed[0].lastWrite, listed[1].lastWrite);
  EXPECT_EQ(listed[0].size, 1u);
  EXPECT_EQ(listed[1].size, 2u);
  EXPECT_TRUE(files.ListFiles(dir.File(L"missing") + "\\").empty());
  ::RemoveDirectoryW((dir.wide() + L"\\sub").c_str());
}

TEST(Win32Files, RemoveDeletesAFileAndSaysWhyNot) {
  ScratchFolder dir;
  WriteRaw(dir.File(L"Settings.xml.12-0.tmp"), "x");
  Win32Files files;
  const FileResult removed = files.Remove(dir.File(L"Settings.xml.12-0.tmp"));
  EXPECT_TRUE(removed.ok) << removed.error;
  EXPECT_TRUE(dir.List().empty());
  const FileResult missing = files.Remove(dir.File(L"Settings.xml.12-0.tmp"));
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.empty());
}

TEST(Win32Files, ReplaceAtomicallyWritesExactBytesNewOrOverExisting) {
  ScratchFolder dir;
  // The Cyrillic name checks that the UTF-8 path reaches the W functions.
  const std::string path = dir.File(L"\u041D\u0430\u0441\u0442\u0440\u043E\u0439\u043A\u0438.xml");
  Win32Files files;
  for (const std::string& content : {kAwkwardBytes, std::string("shorter"), std::string()}) {
    const FileResult result = files.ReplaceAtomically(path, content);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(ReadRaw(path), content);
    EXPECT_EQ(dir.List().size(), 1u) << "a temporary file was left behind";
  }
}

TEST(Win32Files, FailedReplaceLeavesTargetAndNoTemporaryFile) {
  ScratchFolder dir;
  const std::string path = dir.File(L"Settings.xml");
  WriteRaw(path, kAwkwardBytes);
  Win32Files files;

  {
    // Another program holds the file without FILE_SHARE_DELETE: it can be
    // neither replaced nor renamed over.
    unique_file holder(::CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    const FileResult result = files.ReplaceAtomically(path, "new content");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
  }
  EXPECT_EQ(ReadRaw(path), kAwkwardBytes);
  EXPECT_EQ(dir.List(), std::vector<std::wstring>{L"Settings.xml"});
}

// A sync tool holds the file for a moment after it changed: the save waits
// for it rather than fail.
TEST(Win32Files, ReplaceWaitsForAProgramThatHoldsTheFileForAMoment) {
  ScratchFolder dir;
  const std::string path = dir.File(L"Settings.xml");
  WriteRaw(path, kAwkwardBytes);
  unique_file holder(::CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  std::thread release([&holder] {
    ::Sleep(300);
    holder.reset();
  });
  const FileResult result = Win32Files().ReplaceAtomically(path, "new content");
  release.join();
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadRaw(path), "new content");
  EXPECT_EQ(dir.List(), std::vector<std::wstring>{L"Settings.xml"});
}

// A read-only file is the user's protection: a save leaves it as it was,
// attribute and all, where Wine would rename over it.
TEST(Win32Files, ReplaceLeavesAReadOnlyTargetAlone) {
  ScratchFolder dir;
  const std::string path = dir.File(L"Settings.xml");
  WriteRaw(path, kAwkwardBytes);
  SetReadOnly(path, true);
  Win32Files files;
  const FileResult result = files.ReplaceAtomically(path, "new content");
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(ReadRaw(path), kAwkwardBytes);
  EXPECT_EQ(files.KindOf(path), PathKind::ReadOnlyFile);
  EXPECT_EQ(dir.List(), std::vector<std::wstring>{L"Settings.xml"});
  SetReadOnly(path, false);
}

// The rename swaps the files in one step: a watcher looking all the time
// (without opening the file, which would stand in the rename's way as any
// reader does on Windows) finds the target there at its whole size, and any
// other file it sees is a temporary file that the next start knows as a
// leftover.
TEST(Win32Files, ReplaceNeverLeavesAMomentWithoutTheWholeTarget) {
  ScratchFolder dir;
  const std::string path = dir.File(L"Settings.xml");
  const std::wstring widePath = Utf8ToWide(path);
  const std::string folder = dir.utf8() + "\\";
  const std::string a(4 << 20, 'a');
  const std::string b(4 << 20, 'b');
  WriteRaw(path, a);
  std::atomic<bool> done{false};
  std::atomic<bool> faulted{false};
  std::atomic<int> looks{0};
  std::string fault;  // the watcher's until it is joined
  std::set<std::string> otherNames;
  std::thread watcher([&] {
    Win32Files files;
    while (!done && !faulted) {
      WIN32_FILE_ATTRIBUTE_DATA data{};
      if (!::GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &data)) {
        fault = "no file: " + LastErrorText();
      } else if (data.nFileSizeHigh != 0 || data.nFileSizeLow != a.size()) {
        fault = "a file of " + std::to_string(data.nFileSizeLow) + " bytes";
      }
      for (const FolderFile& file : files.ListFiles(folder)) {
        if (file.name != "Settings.xml") otherNames.insert(file.name);
      }
      if (!fault.empty()) faulted = true;
      ++looks;
    }
  });
  Win32Files files;
  std::string failedReplace;
  for (int i = 0; i < 40 && !faulted && failedReplace.empty(); ++i) {
    const std::string& next = i % 2 ? a : b;
    const FileResult result = files.ReplaceAtomically(path, next);
    if (!result.ok) failedReplace = result.error;
    if (ReadRaw(path) != next) failedReplace = "not the new bytes after replace " + std::to_string(i);
  }
  done = true;
  watcher.join();
  EXPECT_EQ(failedReplace, "");
  EXPECT_EQ(fault, "");
  EXPECT_GT(looks.load(), 40);
  for (const std::string& name : otherNames) {
    EXPECT_TRUE(IsReplaceLeftover("Settings.xml", name)) << name;
  }
  EXPECT_EQ(dir.List(), std::vector<std::wstring>{L"Settings.xml"});
}

TEST(Win32Files, ReplaceIntoMissingFolderFailsWithReason) {
  ScratchFolder dir;
  const std::string path = dir.File(L"no-such-folder\\Settings.xml");
  const FileResult result = Win32Files().ReplaceAtomically(path, "x");
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(dir.List().empty());
}

TEST(Win32Files, ReadAllWhileAnotherProgramWritesTheFile) {
  ScratchFolder dir;
  const std::string path = dir.File(L"Settings.xml");
  WriteRaw(path, kAwkwardBytes);
  unique_file writer(::CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(writer);
  EXPECT_EQ(ReadRaw(path), kAwkwardBytes);
}

// A sync tool renames a new copy over the file, or moves the file aside,
// while the program reads it: the read's handle stands in neither's way.
TEST(Win32Files, AReadLetsOthersRenameAndReplaceTheFile) {
  ScratchFolder dir;
  const std::wstring path = Utf8ToWide(dir.File(L"Settings.xml"));
  const std::wstring synced = Utf8ToWide(dir.File(L"synced.tmp"));
  const std::wstring aside = Utf8ToWide(dir.File(L"aside.xml"));
  WriteRaw(dir.File(L"Settings.xml"), kAwkwardBytes);
  WriteRaw(dir.File(L"synced.tmp"), "from the cloud");
  const unique_file reading = OpenToRead(path);
  ASSERT_TRUE(reading) << LastErrorText();
  EXPECT_TRUE(::MoveFileExW(path.c_str(), aside.c_str(), 0)) << LastErrorText();
  EXPECT_TRUE(::MoveFileExW(synced.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
      << LastErrorText();
  EXPECT_EQ(ReadRaw(dir.File(L"Settings.xml")), "from the cloud");
}

// Settings.xml kept in a cloud folder and linked beside the exe: a save
// writes the file the link points at, in that file's folder, and the link
// stays a link; the folder listing gives the target's time and size.
TEST(Win32Files, ASymbolicLinkStaysALinkAndIsListedAsItsTarget) {
  ScratchFolder exeDir;
  ScratchFolder cloudDir;
  const std::string target = cloudDir.File(L"Settings.xml");
  const std::string link = exeDir.File(L"Settings.xml");
  WriteRaw(target, kAwkwardBytes);
  const auto isLink = [&] {
    const DWORD attributes = ::GetFileAttributesW(Utf8ToWide(link).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  };
  // Windows without developer mode refuses; Wine 8 answers yes and makes
  // nothing. (Wine shows a Unix link made beforehand as a plain file, whose
  // final path is its target's: the save takes that path too.)
  if (!::CreateSymbolicLinkW(Utf8ToWide(link).c_str(), Utf8ToWide(target).c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      !isLink()) {
    GTEST_SKIP() << "no symbolic link could be made here: " << LastErrorText();
  }

  Win32Files files;
  const std::string saved(3000, 's');
  const FileResult result = files.ReplaceAtomically(link, saved);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(isLink()) << "the save replaced the link with a plain file";
  EXPECT_EQ(ReadRaw(target), saved);
  EXPECT_EQ(ReadRaw(link), saved);
  EXPECT_EQ(exeDir.List(), std::vector<std::wstring>{L"Settings.xml"});
  EXPECT_EQ(cloudDir.List(), std::vector<std::wstring>{L"Settings.xml"});

  const std::vector<FolderFile> listed = files.ListFiles(exeDir.utf8() + "\\");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].size, saved.size());
  const std::vector<FolderFile> targetListed = files.ListFiles(cloudDir.utf8() + "\\");
  ASSERT_EQ(targetListed.size(), 1u);
  EXPECT_EQ(listed[0].lastWrite, targetListed[0].lastWrite);

  // A link whose target is gone is no settings file to watch.
  ASSERT_TRUE(::DeleteFileW(Utf8ToWide(target).c_str()));
  EXPECT_TRUE(files.ListFiles(exeDir.utf8() + "\\").empty());
  ::DeleteFileW(Utf8ToWide(link).c_str());
}

TEST(Win32Files, ReadAllOfMissingFileReportsWhy) {
  ScratchFolder dir;
  const FileContents contents = Win32Files().ReadAll(dir.File(L"missing.xml"));
  EXPECT_FALSE(contents.ok);
  EXPECT_TRUE(contents.bytes.empty());
  EXPECT_NE(contents.error.find("2)"), std::string::npos) << contents.error;  // ERROR_FILE_NOT_FOUND
}

TEST(Win32Files, CopyFileReplacesTheCopyAndReportsFailure) {
  ScratchFolder dir;
  const std::string from = dir.File(L"Settings.xml");
  const std::string to = dir.File(L"Settings.xml.bad");
  WriteRaw(from, kAwkwardBytes);
  WriteRaw(to, "older copy");
  Win32Files files;
  const FileResult copied = files.CopyFile(from, to);
  ASSERT_TRUE(copied.ok) << copied.error;
  EXPECT_EQ(ReadRaw(to), kAwkwardBytes);

  const FileResult missing = files.CopyFile(dir.File(L"missing.xml"), to);
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.empty());
  EXPECT_EQ(ReadRaw(to), kAwkwardBytes);
}

}  // namespace
}  // namespace qs::win32
