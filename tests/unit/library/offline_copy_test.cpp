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
                            "{\"files\": {}}", "{\"files\": []} x", "{\"files\": [],}"}) {
    EXPECT_FALSE(ReadOfflineCopy(bytes)) << bytes;
  }
  // A record without a file name is no file of the library.
  const auto copy = ReadOfflineCopy(R"({"files": [{"entries": []}, {"file": "a.json"}]})");
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->library.files.size(), 1u);
  EXPECT_EQ(copy->library.files[0].shownName, "a");
}

// Copies written before keep working: the layout the program wrote then,
// line breaks and spaces included, reads to the same library.
TEST(OfflineCopy, ReadsACopyInTheEarlierLayout) {
  const std::string bytes =
      "{\"folder\": \"\\\\\\\\server\\\\share\",\n \"files\": [\n"
      "  {\"file\": \"Юристы.json\", \"lastWrite\": 133000000000000001, \"size\": 2048,\n"
      "   \"groups\": [\"Адреса\"],\n"
      "   \"entries\": [\n"
      "    {\"menu\": \"Офис\", \"text\": \"ул. \\\"Ленина\\\"\\r\\n😀\", \"group\": \"Адреса\", "
      "\"abbreviation\": \"оф\"},\n"
      "    {\"menu\": \"Подпись\", \"text\": \"С уважением\", \"group\": \"Без группы\", "
      "\"abbreviation\": \"\"}]},\n"
      "  {\"file\": \"бухгалтерия.json\", \"lastWrite\": 5, \"size\": 0,\n"
      "   \"groups\": [],\n   \"entries\": []}]}\n";
  const std::optional<OfflineCopy> copy = ReadOfflineCopy(bytes);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->folder, "\\\\server\\share");
  SharedFile lawyers = SharedFileOf({"Юристы.json", 133'000'000'000'000'001, 2048}, {});
  lawyers.groups = {S("Адреса")};
  lawyers.entries = {TextEntry{S("Офис"), S("ул. \"Ленина\"\r\n[U+1F600]"), S("Адреса"), S("оф")},
                     TextEntry{S("Подпись"), S("С уважением"), S("Без группы"), ""}};
  // In the library's order, not the file's.
  EXPECT_EQ(copy->library,
            (SharedLibrary{{SharedFileOf({"бухгалтерия.json", 5, 0}, {}), lawyers}}));
}

// A member of another kind than the program writes counts as absent.
TEST(OfflineCopy, PassesOverMembersOfAnotherKind) {
  const auto copy = ReadOfflineCopy(
      R"({"folder": 1, "files": [{"file": "a.json", "lastWrite": 1.5, "size": -1,)"
      R"( "groups": [1, "g", null], "entries": [{"menu": "m", "text": "t", "group": ["x"]}, 7]},)"
      R"( {"file": "b.json", "lastWrite": 18446744073709551615, "size": "9"}]})");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->folder, "");
  SharedFile a = SharedFileOf({"a.json", 0, 0}, {});
  a.groups = {"g"};
  a.entries = {TextEntry{"m", "t", S("Без группы"), ""}};
  EXPECT_EQ(copy->library, (SharedLibrary{{a, SharedFileOf({"b.json", 0, 0}, {})}}));
}

}  // namespace
}  // namespace qs
