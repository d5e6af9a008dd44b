#include "activation/snippet_menu.h"

#include <gtest/gtest.h>

#include <set>

#include "model/cp1251.h"

namespace qs {
namespace {

// A compact picture of a menu: "caption#tag" for entries, "[group: ...]" for
// folders. Captions are UTF-8.
std::string Describe(const MenuItem& item) {
  std::string out;
  for (const auto& child : item.children) {
    if (!out.empty()) out += " ";
    if (child.picture == MenuPicture::Folder) {
      out += "[" + child.caption + ":" + (child.children.empty() ? "" : " ") +
             Describe(child) + "]";
    } else {
      out += child.caption + "#" + std::to_string(child.tag.value_or(-1));
    }
  }
  return out;
}

// Texts in UTF-8 of their stored bytes.
struct Row {
  const char* caption;
  const char* group;
};

struct MenuCase {
  const char* name;
  std::vector<Row> rows;
  std::vector<const char*> groups;
  const char* expected;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class SnippetMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(SnippetMenuTest, BuildsTheExpectedTree) {
  const MenuCase& c = GetParam();
  EntryModel model;
  for (const auto& r : c.rows) {
    model.AppendEntry(Utf8ToCp1251(r.caption), "text", Utf8ToCp1251(r.group));
  }
  for (const char* g : c.groups) model.AppendGroup(Utf8ToCp1251(g));
  EXPECT_EQ(Describe(BuildSnippetMenu(model)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnippetMenuTest,
    ::testing::Values(
        MenuCase{"Empty", {}, {}, ""},
        MenuCase{"FlatListInRowOrder", {{"a", "Без группы"}, {"b", "Без группы"}}, {}, "a#0 b#1"},
        MenuCase{"UngroupedAfterGroupedStillOnTop",
                 {{"w", "Работа"}, {"a", "Без группы"}},
                 {"Работа"},
                 "a#1 [Работа: w#0]"},
        MenuCase{"EmptyGroupKeepsItsFolder", {{"a", "Без группы"}}, {"Дом"}, "a#0 [Дом:]"},
        MenuCase{"GroupNamesCompareExactly", {{"w", "работа"}}, {"Работа"}, "[Работа:]"},
        MenuCase{"UnknownGroupIsNotShown", {{"x", "Нет такой"}, {"a", "Без группы"}}, {}, "a#1"},
        MenuCase{"GroupsInLineOrderEntriesInRowOrder",
                 {{"h1", "Дом"}, {"w1", "Работа"}, {"h2", "Дом"}},
                 {"Работа", "Дом"},
                 "[Работа: w1#1] [Дом: h1#0 h2#2]"},
        MenuCase{"DuplicateGroupLinesEachGetTheEntries",
                 {{"w", "W"}},
                 {"W", "W"},
                 "[W: w#0] [W: w#0]"},
        MenuCase{"UserGroupNamedLikeTheBuiltInOne",
                 {{"a", "Без группы"}},
                 {"Без группы"},
                 "a#0 [Без группы: a#0]"},
        MenuCase{"StoredCharactersShown",
                 {{"Итог [U+2713]", "[U+1F600] Дом"}, {"[U+0041] [U+00E9]", "Без группы"}},
                 {"[U+1F600] Дом"},
                 "[U+0041] é#1 [😀 Дом: Итог ✓#0]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SnippetMenu, HistoryRowsGetNoEntryItem) {
  EntryModel model;
  model.AppendEntry("a", "text", std::string(NoGroupName()));
  model.AppendHistoryRow("clip", "clip");
  EXPECT_EQ(Describe(BuildSnippetMenu(model)), "a#0");
  EXPECT_EQ(TopLevelEntryItemCount(model), 1u);
}

// Access-key marks and separators are left to the renderer; only the
// stored characters change.
TEST(SnippetMenu, CaptionsPassAsTheyStand) {
  EntryModel model;
  model.AppendEntry("&Save", "x", std::string(NoGroupName()));
  model.AppendEntry("-", "y", std::string(NoGroupName()));
  model.AppendEntry(Utf8ToCp1251("[U+2713] &Да"), "z", std::string(NoGroupName()));
  const MenuItem menu = BuildSnippetMenu(model);
  EXPECT_EQ(menu.children[0].caption, "&Save");
  EXPECT_EQ(menu.children[1].caption, "-");
  EXPECT_EQ(menu.children[2].caption, "✓ &Да");
}

// The renderer caches the menu by its generation: a change that kept the
// number would show a stale menu.
TEST(SnippetMenu, EveryChangeMovesTheGenerationAndARebuildDropsTheClipboardSubmenu) {
  EntryModel model;
  model.AppendEntry("a", "text", std::string(NoGroupName()));
  model.AppendEntry("b", "text", std::string(NoGroupName()));
  SnippetMenu menu;
  EXPECT_FALSE(menu.clipboardIndex().has_value());
  EXPECT_EQ(menu.HistoryItemCount(), 0u);

  std::set<unsigned long long> seen{menu.generation()};
  const auto changed = [&] { return seen.insert(menu.generation()).second; };
  menu.Rebuild(model);
  EXPECT_TRUE(changed());
  menu.AddClipboardSubmenu();
  EXPECT_TRUE(changed());
  ASSERT_EQ(menu.clipboardIndex(), std::optional<std::size_t>(2));
  EXPECT_EQ(menu.tree().children[2].caption, "Буфер обмена");
  EXPECT_EQ(menu.tree().children[2].picture, MenuPicture::Clipboard);
  menu.AddHistoryItem("clip [U+1F600]", 2);
  EXPECT_TRUE(changed());
  EXPECT_EQ(menu.HistoryItemCount(), 1u);
  EXPECT_EQ(menu.tree().children[2].children.at(0).caption, "clip 😀");
  EXPECT_EQ(menu.tree().children[2].children.at(0).tag, std::optional<int>(2));

  menu.Rebuild(model);
  EXPECT_TRUE(changed());
  EXPECT_FALSE(menu.clipboardIndex().has_value());
  EXPECT_EQ(menu.HistoryItemCount(), 0u);
  EXPECT_EQ(Describe(menu.tree()), "a#0 b#1");
  menu.Clear();
  EXPECT_TRUE(changed());
  EXPECT_TRUE(menu.tree().children.empty());
}

// An entry with an abbreviation shows it after a tab, which the menu
// right-aligns; in a group's submenu too.
TEST(SnippetMenuItemTextTest, TheAbbreviationFollowsATab) {
  EntryModel model;
  model.AppendEntry(Utf8ToCp1251("Адрес"), "text", std::string(NoGroupName()), Utf8ToCp1251("адр"));
  model.AppendEntry("Plain", "text", std::string(NoGroupName()));
  model.AppendEntry("Padded", "text", std::string(NoGroupName()), " pd ");
  model.AppendEntry("Check", "text", "G", "ok[U+2713]");
  model.AppendGroup("G");
  EXPECT_EQ(Describe(BuildSnippetMenu(model)),
            "Адрес\tадр#0 Plain#1 Padded\tpd#2 [G: Check\tok✓#3]");
}

}  // namespace
}  // namespace qs
