#include "library/offline_copy.h"

#include <gtest/gtest.h>

#include <string>

#include "model/cp1251.h"

namespace qs {
namespace {

std::string S(std::string_view utf8) { return Utf8ToCp1251(utf8); }

TEST(OfflineCopy, GivesBackTheLibraryItHolds) {
  SharedLibrary library;
  SharedFile office = SharedFileOf({"Офис ✓.json", 133'000'000'000'000'000, 4096}, {});
  office.groups = {S("Адреса"), S("Пустая группа"), "[U+1F4CE] Skr[U+0105]py"};
  office.entries = {
      TextEntry{S("Подпись"), S("С уважением,\r\nИван [U+1F600] [ДД.ММ.ГГГГ]"), S("Без группы"), ""},
      TextEntry{S("Офис"), S("ул. \"Ленина\"\t1 [U+2713]"), S("Адреса"), S("оф")},
      TextEntry{"[U+1F4CE] clip", "x", "[U+1F4CE] Skr[U+0105]py", "[U+0105][U+0105]"},
  };
  library.files.push_back(SharedFileOf({"empty.json", 1, 2}, {}));
  library.files.push_back(office);
  const OfflineCopy copy{"\\\\server\\share\\Отдел", library};

  const std::string bytes = WriteOfflineCopy(copy);
  // Characters as themselves, not tags: the file reads as the export does.
  EXPECT_NE(bytes.find("Иван 😀"), std::string::npos) << bytes;
  const std::optional<OfflineCopy> back = ReadOfflineCopy(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->folder, copy.folder);
  EXPECT_EQ(back->library, copy.library);
}

TEST(OfflineCopy, RefusesWhatIsNoCopy) {
  for (const char* bytes : {"", "{\"files\": [", "[]", "{\"groups\": [], \"entries\": []}",
                            "{\"files\": {}}"}) {
    EXPECT_FALSE(ReadOfflineCopy(bytes)) << bytes;
  }
  // A record without a file name is no file of the library.
  const auto copy = ReadOfflineCopy(R"({"files": [{"entries": []}, {"file": "a.json"}]})");
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->library.files.size(), 1u);
  EXPECT_EQ(copy->library.files[0].shownName, "a");
}

}  // namespace
}  // namespace qs
