#include "exchange/import_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cp1251.h"

namespace qs {
namespace {

// The list before the import: one entry in "Без группы" with an
// abbreviation, one in "Работа" without, and a clipboard history row.
EntryModel StartingModel() {
  EntryModel model;
  model.AppendGroup(Utf8ToCp1251("Работа"));
  model.AppendEntry(Utf8ToCp1251("Привет"), Utf8ToCp1251("Привет, мир"),
                    std::string(NoGroupName()), "hi");
  model.AppendEntry("Mail", "a@b.c", Utf8ToCp1251("Работа"));
  model.AppendHistoryRow("copied", "copied");
  return model;
}

// Rows in UTF-8: menu text, text, group, abbreviation.
using Row = std::vector<std::string>;
std::vector<Row> RowsOf(const EntryModel& model) {
  std::vector<Row> rows;
  for (const TextEntry& row : model.Rows()) {
    rows.push_back({Cp1251ToUtf8(row.shorttext), Cp1251ToUtf8(row.longtext),
                    row.group ? Cp1251ToUtf8(*row.group) : "(history)",
                    Cp1251ToUtf8(row.abbreviation)});
  }
  return rows;
}

std::vector<std::string> GroupsOf(const EntryModel& model) {
  std::vector<std::string> groups;
  for (const std::string& group : model.Groups()) groups.push_back(Cp1251ToUtf8(group));
  return groups;
}

TEST(MergeImport, SkipsRepeatsAndKeepsAbbreviationsWithTheirOwners) {
  struct Case {
    const char* what;
    std::vector<ExchangeEntry> imported;
    MergeCounts counts;
    std::vector<Row> added;
  };
  const Case cases[] = {
      {"a new entry", {{"Новая", "текст", "", "nw"}}, {1, 0, 0}, {{"Новая", "текст", "Без группы", "nw"}}},
      {"equal in all fields", {{"Привет", "Привет, мир", "Без группы", "hi"}}, {0, 1, 0}, {}},
      {"equal once trimmed, no group meaning Без группы",
       {{" Привет ", "Привет, мир\r\n", "", " hi"}}, {0, 1, 0}, {}},
      {"equal but for the group", {{"Mail", "a@b.c", "", ""}}, {1, 0, 0}, {{"Mail", "a@b.c", "Без группы", ""}}},
      {"equal but for the abbreviation", {{"Mail", "a@b.c", "Работа", "ml"}}, {1, 0, 0}, {{"Mail", "a@b.c", "Работа", "ml"}}},
      {"an abbreviation in use", {{"Hello", "Hello, world", "", "hi"}}, {1, 0, 1}, {{"Hello", "Hello, world", "Без группы", ""}}},
      {"an abbreviation in use, and then a repeat", {{"Mail", "a@b.c", "Работа", "hi"}}, {0, 1, 0}, {}},
      {"repeats and clashes within the import",
       {{"A", "1", "", "xx"}, {"A", "1", "", "xx"}, {"B", "2", "", "xx"}},
       {2, 1, 1},
       {{"A", "1", "Без группы", "xx"}, {"B", "2", "Без группы", ""}}},
      // The entry editor's rules: 2 to 30 characters, no space or control character.
      {"abbreviations the editor would refuse",
       {{"A", "1", "", "a"}, {"B", "2", "", "by the way"}, {"C", "3", "", std::string(31, 'x')},
        {"D", "4", "", "a\tb"}, {"E", "5", "", std::string(30, 'x')}, {"F", "6", "", "😀"}},
       {6, 0, 0, 5},
       {{"A", "1", "Без группы", ""}, {"B", "2", "Без группы", ""}, {"C", "3", "Без группы", ""},
        {"D", "4", "Без группы", ""}, {"E", "5", "Без группы", std::string(30, 'x')},
        {"F", "6", "Без группы", ""}}},
      {"an unfit abbreviation dropped makes a repeat",
       {{"Mail", "a@b.c", "Работа", "m"}}, {0, 1, 0, 0}, {}},
      {"a history row's texts are no entry", {{"copied", "copied", "", ""}}, {1, 0, 0}, {{"copied", "copied", "Без группы", ""}}},
  };
  for (const Case& c : cases) {
    EntryModel model = StartingModel();
    const std::vector<Row> before = RowsOf(model);
    EXPECT_EQ(MergeImport(model, {{}, c.imported}), c.counts) << c.what;
    std::vector<Row> expected = before;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(RowsOf(model), expected) << c.what;
  }
}

TEST(MergeImport, StoresTextsAsTheEditorDoes) {
  EntryModel model;
  const ExchangeList list{{}, {{"  Готово ✓ ", "Строка\nвторая\rтретья\r\nконец 😀\n", "", " ✓✓ "}}};
  EXPECT_EQ(MergeImport(model, list), (MergeCounts{1, 0, 0}));
  ASSERT_EQ(model.RowCount(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(model.Row(0).shorttext), "Готово [U+2713]");
  EXPECT_EQ(Cp1251ToUtf8(model.Row(0).longtext),
            "Строка\r\nвторая\r\nтретья\r\nконец [U+1F600]");
  EXPECT_EQ(model.Row(0).abbreviation, "[U+2713][U+2713]");
}

// Each line break, whatever its form, is one CR LF: a CR and an LF make one
// only in that order.
TEST(StoredFromExchanged, EveryLineBreakBecomesOneCrLf) {
  const struct {
    std::string shown;
    std::string stored;
  } cases[] = {
      {"a\nb", "a\r\nb"},          {"a\rb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},        {"a\n\rb", "a\r\n\r\nb"},
      {"a\r\r\nb", "a\r\n\r\nb"}, {"a\n\nb\rc", "a\r\n\r\nb\r\nc"},
      {"ab", "ab"},                 {"\nab\r", "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredFromExchanged(c.shown), c.stored) << c.shown;
}

// Groups named by the entries or listed come at the end, each once.
TEST(MergeImport, CreatesTheGroupsItNeedsOnce) {
  EntryModel model = StartingModel();
  const ExchangeList list{{"Дом", "Работа", " ", "Дом"},
                          {{"a", "1", "Проекты", ""}, {"b", "2", " Проекты ", ""},
                           {"c", "3", "Без группы", ""}, {"d", "4", "Работа", ""}}};
  EXPECT_EQ(MergeImport(model, list).added, 4u);
  EXPECT_EQ(GroupsOf(model), (std::vector<std::string>{"Без группы", "Работа", "Дом", "Проекты"}));
}

}  // namespace
}  // namespace qs
