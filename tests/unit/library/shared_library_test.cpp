#include "library/shared_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/json_exchange.h"
#include "exchange/text_decoding.h"
#include "library/abbreviation_clashes.h"
#include "expansion/stored_text.h"
#include "model/cp1251.h"

namespace qs {
namespace {

std::string S(std::string_view utf8) { return Utf8ToCp1251(utf8); }

TextEntry Entry(std::string_view menu, std::string_view text, std::string_view group,
                std::string_view abbreviation = "") {
  return TextEntry{S(menu), S(text), S(group), S(abbreviation)};
}

TEST(ReadSharedFile, TakesGroupsAndEntriesInTheStoredForm) {
  const std::string bytes = R"({"groups": ["Адреса", "Без группы", "Пустая", "Адреса"],
    "entries": [
      {"menu": " Офис ", "text": "ул. Ленина, 1\nэтаж 2\r\nкаб. 3\rвход ✓", "group": "Адреса",
       "abbreviation": "офис"},
      {"menu": "Подпись", "text": "С уважением 😀", "group": "Без группы", "abbreviation": null},
      {"menu": "Телефон", "text": "+7 495", "group": "", "abbreviation": "т л"},
      {"menu": "Склад", "text": "ул. Мира", "group": "Склады", "abbreviation": "x"},
      {"menu": "", "text": "no menu"}]})";
  const SharedFileRead read = ReadSharedFile({"Отдел продаж.json", 7, bytes.size()}, bytes);
  ASSERT_TRUE(read.ok) << read.error;
  const SharedFile& file = read.file;
  EXPECT_EQ(file.stamp.name, "Отдел продаж.json");
  EXPECT_EQ(file.stamp.lastWrite, 7);
  EXPECT_EQ(file.shownName, "Отдел продаж");
  EXPECT_EQ(file.storedName, S("Отдел продаж"));
  // The built-in group and repeats are no groups of the file; a group only
  // an entry names follows the listed ones, an empty one stays.
  EXPECT_EQ(file.groups, (std::vector<std::string>{S("Адреса"), S("Пустая"), S("Склады")}));
  EXPECT_EQ(file.entries,
            (std::vector<TextEntry>{
                Entry("Офис", "ул. Ленина, 1\r\nэтаж 2\r\nкаб. 3\r\nвход [U+2713]", "Адреса", "офис"),
                Entry("Подпись", "С уважением [U+1F600]", "Без группы"),
                // An abbreviation the editor would refuse is dropped.
                Entry("Телефон", "+7 495", "Без группы"),
                Entry("Склад", "ул. Мира", "Склады"),
            }));
}

TEST(ReadSharedFile, TellsWhyAFileIsNoExportFile) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", R"({"groups": [], "entries": [{"menu": "a", "te)"},
      {"no entries", R"({"groups": []})"},
      {"empty", ""},
      {"UTF-16 without a mark", std::string("{\0\"\0", 4)},
      {"Windows-1251, cut short", Utf8ToCp1251(R"({"entries": [{"menu": "Привет", "te)")},
  };
  for (const auto& c : cases) {
    const SharedFileRead read = ReadSharedFile({"x.json", 1, c.bytes.size()}, c.bytes);
    EXPECT_FALSE(read.ok) << c.what;
    EXPECT_FALSE(read.error.empty()) << c.what;
  }
}

// UTF-8 files are taken as they stand, the others once decoded: either way
// the same entries.
TEST(ReadSharedFile, ReadsEveryEncodingAnImportTakes) {
  const std::u16string text = u"{\"entries\": [{\"menu\": \"Привет\", \"text\": \"мир\"}]}";
  const std::string utf8 = R"({"entries": [{"menu": "Привет", "text": "мир"}]})";
  auto utf16 = [&](bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
      const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
      bytes += bigEndian ? high : low;
      bytes += bigEndian ? low : high;
    }
    return bytes;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-8", utf8},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8},
      {"Windows-1251", Utf8ToCp1251(utf8)},
      {"UTF-16 LE with its mark", utf16(false)},
      {"UTF-16 BE with its mark", utf16(true)},
  };
  for (const auto& c : cases) {
    const SharedFileRead read = ReadSharedFile({"u.json", 1, c.bytes.size()}, c.bytes);
    ASSERT_TRUE(read.ok) << c.what << ": " << Cp1251ToUtf8(read.error);
    EXPECT_EQ(read.file.entries, (std::vector<TextEntry>{Entry("Привет", "мир", "Без группы")}))
        << c.what;
  }

  // The JSON reader stops at a zero byte: what follows it still decides the
  // encoding, here Windows-1251, as for an import.
  const std::string cut = utf8 + std::string("\0\xD0", 2);
  const SharedFileRead read = ReadSharedFile({"u.json", 1, cut.size()}, cut);
  const JsonRead imported = ReadJson(*TextOfFile(cut));
  ASSERT_TRUE(read.ok && imported.ok);
  EXPECT_EQ(read.file, SharedFileOf({"u.json", 1, cut.size()}, imported.file.list));
  EXPECT_NE(read.file.entries.at(0).shorttext, S("Привет"));
}

TEST(IsLibraryFileName, TakesJsonFilesOnly) {
  EXPECT_TRUE(IsLibraryFileName("a.json"));
  EXPECT_TRUE(IsLibraryFileName("Отдел.JSON"));
  EXPECT_FALSE(IsLibraryFileName(".json"));
  EXPECT_FALSE(IsLibraryFileName("a.json.tmp"));
  EXPECT_FALSE(IsLibraryFileName("a.jsonl"));
  EXPECT_FALSE(IsLibraryFileName("json"));
}

TEST(LibraryOrder, SortsByNameLetterCaseAside) {
  std::vector<SharedFile> files;
  for (const char* name : {"Юристы.json", "бухгалтерия.json", "Zeta.json", "Адреса.json",
                           "alpha.json", "Ёлка.json", "Ель.json"}) {
    files.push_back(SharedFileOf({name, 1, 1}, {}));
  }
  std::sort(files.begin(), files.end(), LibraryOrder);
  std::vector<std::string> names;
  for (const SharedFile& f : files) names.push_back(f.shownName);
  // Bytes alone would put "Юристы" before "бухгалтерия" and "Zeta" before
  // "alpha", and "Ёлка" before "Адреса"; Ё sorts as Е.
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Zeta", "Адреса", "бухгалтерия", "Ёлка",
                                             "Ель", "Юристы"}));
}

SharedFile FileWith(const char* name, std::vector<std::string_view> abbreviations) {
  SharedFile file = SharedFileOf({name, 1, 1}, {});
  for (std::string_view a : abbreviations) file.entries.push_back(Entry("m", "t", "Без группы", a));
  return file;
}

TEST(FindAbbreviationClashes, TheUsersOwnThenTheFirstFileThenTheFirstEntryKeepIt) {
  const std::vector<TextEntry> user{Entry("Мой адрес", "дом", "Без группы", "адр"),
                                    Entry("Без сокращения", "x", "Без группы")};
  std::vector<TextEntry> withHistory = user;
  withHistory.push_back(TextEntry{S("тел"), S("тел"), std::nullopt, S("тел")});
  const SharedLibrary library{{FileWith("a.json", {"адр", "тел", "", "Тел", "тел"}),
                               FileWith("b.json", {"тел", "факс", "адр"}),
                               FileWith("c.json", {"факс"})}};
  EXPECT_EQ(FindAbbreviationClashes(library, withHistory),
            (std::vector<AbbreviationClash>{
                {0, 0, S("адр"), std::nullopt},  // the user's
                {0, 4, S("тел"), 0},             // the file's own first entry
                {1, 0, S("тел"), 0},             // the first file ("Тел" is another)
                {1, 2, S("адр"), std::nullopt},
                {2, 0, S("факс"), 1},
            }));
  EXPECT_TRUE(FindAbbreviationClashes({}, user).empty());
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

// What JSON allows reads, what it does not is refused whole rather than
// half-read.
TEST(ReadSharedFile, FollowsTheJsonSyntax) {
  const struct {
    std::string json;
    bool reads;
    const char* menu;  // the first entry's menu text, when it reads
  } cases[] = {
      {R"({"entries": [{"menu": "a\"b\\c\/d\u0416\ud83d\ude00", "text": "t"}]})", true,
       "a\"b\\c/dЖ😀"},
      {R"( {"x": {"y": [1, -2.5e+3, true, false, null, {}]}, "entries": [{"menu": "m", "text": "t",)"
       R"( "extra": [0]}], "groups": [1, "g"]} )",
       true, "m"},
      {R"({"entries": [{"menu": 1, "text": "t"}, {"menu": "n", "text": "t"}]})", true, "n"},
      // A lone surrogate is no character: the import refuses it too.
      {R"({"entries": [{"menu": "lone \ud800", "text": "t"}]})", false, ""},
      {R"({"entries": [{"menu": "m", "text": "t"},]})", false, ""},
      {R"({"entries": [{"menu": "m", "text": "t"}],})", false, ""},
      {"{\"entries\": [{\"menu\": \"raw\ttab\", \"text\": \"t\"}]}", false, ""},
      {R"({"entries": []} {"entries": []})", false, ""},
      {R"({"entries": [{"menu": "m", "text": "t"}])", false, ""},
      {R"({"entries": [01]})", false, ""},
      {R"({"entries": [nul]})", false, ""},
      {R"({"entries": ["\x"]})", false, ""},
      {R"({"entries" [])", false, ""},
      {std::string(300, '[') + std::string(300, ']'), false, ""},
  };
  for (const auto& c : cases) {
    const SharedFileRead read = ReadSharedFile({"x.json", 1, c.json.size()}, c.json);
    EXPECT_EQ(read.ok, c.reads) << c.json << "\n" << read.error;
    if (read.ok && c.reads) {
      ASSERT_FALSE(read.file.entries.empty()) << c.json;
      EXPECT_EQ(read.file.entries[0].shorttext, StoredFromUtf8(c.menu)) << c.json;
    }
  }
  // The place of a break is told as an editor shows it, in characters.
  const SharedFileRead broken = ReadSharedFile({"x.json", 1, 1}, "{\"entries\":\n  [,]}");
  EXPECT_EQ(Cp1251ToUtf8(broken.error), "это не JSON: ошибка разбора, строка 2, позиция 4");
  const SharedFileRead afterCyrillic =
      ReadSharedFile({"x.json", 1, 1}, "{\"entries\": [\"Щи\",]}");
  EXPECT_EQ(Cp1251ToUtf8(afterCyrillic.error), "это не JSON: ошибка разбора, строка 1, позиция 19");
}

// A file of the library is taken exactly as an import of it would be: the
// same documents refused, the same records passed over, the same entries.
TEST(ReadSharedFile, TakesWhatTheImportTakes) {
  const std::string cases[] = {
      R"({"groups": ["g", 1, null, "h"], "entries": [
          {"menu": "a", "text": "t", "group": "g", "abbreviation": "ab"},
          {"menu": "b", "text": "t", "group": null, "abbreviation": null},
          {"menu": "c"}, {"text": "t"}, "d", ["e"], null, 5,
          {"menu": "f", "text": "t", "group": 1},
          {"menu": "g", "text": "t", "abbreviation": {"x": 1}},
          {"menu": "h", "text": "", "group": "g"},
          {"menu": "i", "text": "t", "other": [1, {"menu": 2}]}]})",
      // Control characters go; an entry left without text goes with them.
      "{\"groups\": [\"a\\u0001b\"], \"entries\": [{\"menu\": \"m\\u0000\", \"text\": \"t\\bu\"},"
      " {\"menu\": \"n\", \"text\": \"\\u0007\"}]}",
      // A key given twice counts with its last value.
      R"({"entries": [{"menu": "old", "text": "t"}], "entries": [{"menu": "new", "text": "t"}]})",
      R"({"groups": ["old"], "entries": [], "groups": ["new"]})",
      R"({"groups": ["old"], "entries": [], "groups": 1})",
      R"({"entries": [{"menu": "m", "text": "t"}], "entries": 1})",
      R"({"entries": [{"menu": 1, "menu": "m", "text": "t"}]})",
      R"({"entries": [{"menu": "m", "text": "t", "text": null}]})",
      R"({"entries": [{"menu": "m", "text": "t", "group": "g", "group": [1]}]})",
      R"({"nested": {"entries": [{"menu": "m", "text": "t"}]}, "entries": []})",
      // Not a document of the format.
      R"({"entries": {"menu": "m", "text": "t"}})",
      R"([{"entries": []}])",
      R"("entries")",
      R"({"entries": [1e400]})",
      R"({"entries": [], "size": -99999999999999999999999})",
      "",
      "   ",
  };
  for (const std::string& json : cases) {
    const JsonRead imported = ReadJson(json);
    const SharedFileRead read = ReadSharedFile({"x.json", 1, json.size()}, json);
    EXPECT_EQ(read.ok, imported.ok) << json << "\n" << Cp1251ToUtf8(read.error);
    EXPECT_EQ(read.error, imported.error) << json;
    if (read.ok && imported.ok) {
      EXPECT_EQ(read.file, SharedFileOf({"x.json", 1, json.size()}, imported.file.list)) << json;
    }
  }
}

}  // namespace
}  // namespace qs
