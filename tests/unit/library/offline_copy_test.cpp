#include "library/offline_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

TEST(OfflineCopy, TheListGivesBackTheVersionsItNames) {
  const OfflineCopy copy{"\\\\server\\share\\Отдел ✓",
                         {{"Офис ✓.json", 133'000'000'000'000'000, 4096}, {"empty.json", 1, 2}}};
  const std::string bytes = WriteOfflineCopy(copy);
  // Characters as themselves, not tags.
  EXPECT_NE(bytes.find("Офис ✓.json"), std::string::npos) << bytes;
  EXPECT_EQ(ReadOfflineCopy(bytes), copy);
}

TEST(OfflineCopy, RefusesWhatIsNoList) {
  for (const char* bytes : {"", "{\"files\": [", "[]", "{\"groups\": [], \"entries\": []}",
                            "{\"files\": {}}", "{\"files\": []} x", "{\"files\": [],}"}) {
    EXPECT_FALSE(ReadOfflineCopy(bytes)) << bytes;
  }
  // A record without a library file's name names no copy.
  const auto copy =
      ReadOfflineCopy(R"({"files": [{"size": 3}, {"file": "a.txt"}, {"file": "a.json"}]})");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->files, (std::vector<FolderFile>{{"a.json", 0, 0}}));
}

// A member of another kind than the program writes counts as absent.
TEST(OfflineCopy, PassesOverMembersOfAnotherKind) {
  const auto copy = ReadOfflineCopy(
      R"({"folder": 1, "files": [{"file": "a.json", "lastWrite": 1.5, "size": -1,)"
      R"( "groups": [1], "entries": [7]},)"
      R"( {"file": "b.json", "lastWrite": 18446744073709551615, "size": "9"}]})");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->folder, "");
  EXPECT_EQ(copy->files, (std::vector<FolderFile>{{"a.json", 0, 0}, {"b.json", 0, 0}}));
}

TEST(OfflineCopy, TheCopiesLieInAFolderBesideTheList) {
  EXPECT_EQ(OfflineCopyFolder("C:\\Quipstream\\SharedLibrary.json"),
            "C:\\Quipstream\\SharedLibrary\\");
  EXPECT_EQ(OfflineCopyFolder("\\\\pc\\tools\\SharedLibrary.json"), "\\\\pc\\tools\\SharedLibrary\\");
}

}  // namespace
}  // namespace qs
