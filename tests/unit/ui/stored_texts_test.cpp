// Stored texts through the editing windows: every window shows the stored
// form's characters, and what the user leaves in a field is stored again,
// so that an unchanged Windows-1251 file is written back byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activation/abbreviation_index.h"
#include "activation/search_index.h"
#include "activation/snippet_menu.h"
#include "exchange/exchange_list.h"
#include "fakes/fake_search_view.h"
#include "ui/search_window.h"
#include "platform/pugixml/pugixml_reader.h"
#include "settings/settings_file.h"
#include "ui_fixture.h"

namespace qs::test {
namespace {

using Texts = std::vector<std::string>;

class StoredTextsTest : public UiTest {
 protected:
  // Opens a row from the settings list and saves it as it is shown.
  void EditAndSaveUnchanged(std::size_t row) {
    listView.selected = row;
    editorView.whileOpen = [&] { editor.btn1Click(); };
    settings.SpeedButton2Click();
    ASSERT_FALSE(editorView.open);
  }
};

// One stored text as menu text, inserted text and group name of an entry.
TEST_F(StoredTextsTest, EveryWindowShowsTheCharactersAndStoresThemAgain) {
  struct Case {
    const char* name;
    std::string stored;  // UTF-8 of the stored Windows-1251 bytes
    std::string shown;
    std::string storedAgain;  // the entry's texts after an unchanged save
  };
  const Case cases[] = {
      {"Windows-1251 alone", "Привет, Ёж — №5 «€» [TAB]", "Привет, Ёж — №5 «€» [TAB]",
       "Привет, Ёж — №5 «€» [TAB]"},
      {"characters outside it", "Готово [U+2713] [U+00E9] [U+04D9] [U+1F600]",
       "Готово ✓ é ә 😀", "Готово [U+2713] [U+00E9] [U+04D9] [U+1F600]"},
      {"tags of Windows-1251 characters", "[U+0041][U+00A0]x", "[U+0041][U+00A0]x",
       "[U+0041][U+00A0]x"},
      {"a bracket stored as a tag", "[U+005B][U+2713]", "[✓", "[U+005B][U+2713]"},
      {"the same tag written by hand", "[U+005B]] [U+005B]x", "[U+005B]] [U+005B]x",
       "[U+005B]] [U+005B]x"},
      {"no tag to the typing run", "[a[U+2713] [U+D800]", "[a[U+2713] [U+D800]",
       "[a[U+2713] [U+D800]"},
      {"tags written by hand", "[U+1f600] [U+02713]", "😀 ✓", "[U+1F600] [U+2713]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model = EntryModel();
    const std::string stored = Utf8ToCp1251(c.stored);
    model.AppendGroup(stored);
    model.AppendEntry(stored, stored, stored);
    log.clear();

    settings.ModelReloaded();
    EXPECT_EQ(listView.rows, (std::vector<ListRow>{{c.shown, c.shown, c.shown}}));

    const MenuItem menu = BuildSnippetMenu(model);
    ASSERT_EQ(menu.children.size(), 1u);
    EXPECT_EQ(menu.children[0].caption, c.shown);
    ASSERT_EQ(menu.children[0].children.size(), 1u);
    EXPECT_EQ(menu.children[0].children[0].caption, c.shown);

    listView.selected = 0;
    editorView.whileOpen = [&] {
      EXPECT_EQ(editorView.menuText, c.shown);
      EXPECT_EQ(editorView.insertedText, c.shown);
      EXPECT_EQ(editorView.groupItems.size(), 2u);  // sorted: the order varies
      EXPECT_EQ(editorView.SelectedGroupText(), c.shown);

      groups.ShowModal();
      EXPECT_EQ(groupView.cells, Texts{c.shown});
      groupView.selectedRow = 0;
      inputBox.answers = {std::nullopt};
      groups.Edit_type_buttonClick();
      EXPECT_EQ(log.back(), "Input Изменение группы / Название группы / " + c.shown);
      groupView.Close();

      editor.btn1Click();
    };
    settings.SpeedButton2Click();
    ASSERT_FALSE(editorView.open);
    EXPECT_EQ(Cp1251ToUtf8(model.Row(0).shorttext), c.storedAgain);
    EXPECT_EQ(Cp1251ToUtf8(model.Row(0).longtext), c.storedAgain);
    // The group keeps the bytes of the group list, whatever their spelling.
    EXPECT_EQ(model.Row(0).group, stored);
    EXPECT_EQ(UserGroups(), Texts{c.stored});
  }
}

// A "[" entered before a character that Windows-1251 lacks is stored as a
// tag, so that it does not take that character's tag into a tag of its own;
// everywhere the user meets the entry, it is the "[" that was entered.
TEST_F(StoredTextsTest, ABracketStoredAsATagIsTheBracketEverywhere) {
  editorView.whileOpen = [&] {
    editorView.menuText = "Заметка [важно ✓";
    editorView.insertedText = "[✓] готово";
    editorView.abbreviation = "[✓";
    editor.btn1Click();
  };
  editor.OpenToAdd();
  ASSERT_FALSE(editorView.open);
  ASSERT_EQ(model.RowCount(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(model.Row(0).shorttext), "Заметка [U+005B]важно [U+2713]");
  EXPECT_EQ(Cp1251ToUtf8(model.Row(0).longtext), "[U+005B][U+2713]] готово");
  EXPECT_EQ(Cp1251ToUtf8(model.Row(0).abbreviation), "[U+005B][U+2713]");
  const TextEntry stored = model.Row(0);

  settings.ModelReloaded();
  EXPECT_EQ(listView.rows, (std::vector<ListRow>{
                               {"Заметка [важно ✓", "[✓] готово", "Без группы", "[✓"}}));
  EXPECT_EQ(BuildSnippetMenu(model).children.at(0).caption, "Заметка [важно ✓\t[✓");

  const ExchangeList exported = ShownList(model);
  ASSERT_EQ(exported.entries.size(), 1u);
  EXPECT_EQ(exported.entries[0].menu, "Заметка [важно ✓");
  EXPECT_EQ(exported.entries[0].text, "[✓] готово");
  EXPECT_EQ(exported.entries[0].abbreviation, "[✓");

  // Typed as the user sees it, the abbreviation is found.
  AbbreviationIndex abbreviations;
  abbreviations.Rebuild(model);
  const std::string* typed = abbreviations.Find(U"[✓");
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(*typed, stored.longtext);

  // The search finds what is shown, and not the tag's digits.
  SearchIndex index;
  index.Rebuild(model);
  FakeSearchView searchView(log);
  SearchWindow search(model, index, searchView, [](std::size_t) {});
  search.Open({0, 0});
  struct Query {
    const char* typed;
    std::size_t found;
  };
  const Query queries[] = {{"[важно", 1}, {"[ВАЖНО ✓", 1}, {"[✓]", 1}, {"[✓", 1},
                           {"заметка [", 1}, {"005b", 0}, {"[u+005b]", 0}};
  for (const Query& q : queries) {
    search.QueryChanged(q.typed);
    EXPECT_EQ(search.RowCount(), q.found) << q.typed;
  }
  search.QueryChanged("[важно");
  ASSERT_EQ(search.RowCount(), 1u);
  EXPECT_EQ(search.RowText(0).menuText, "Заметка [важно ✓");
  EXPECT_EQ(search.RowText(0).start, "[✓] готово");

  // Opened and saved unchanged, it is stored as before.
  listView.selected = 0;
  editorView.whileOpen = [&] {
    EXPECT_EQ(editorView.menuText, "Заметка [важно ✓");
    EXPECT_EQ(editorView.insertedText, "[✓] готово");
    EXPECT_EQ(editorView.abbreviation, "[✓");
    editor.btn1Click();
  };
  settings.SpeedButton2Click();
  ASSERT_FALSE(editorView.open);
  EXPECT_EQ(model.Row(0).shorttext, stored.shorttext);
  EXPECT_EQ(model.Row(0).longtext, stored.longtext);
  EXPECT_EQ(model.Row(0).abbreviation, stored.abbreviation);
}

// A Settings.xml of Windows-1251 texts, every entry opened in the editor and
// saved unchanged: the file written afterwards holds the same bytes.
TEST_F(StoredTextsTest, AWindows1251FileIsWrittenByteForByteAfterTheWindows) {
  std::string everyByte;  // every byte that is not trimmed away, in order
  for (int b = 0x21; b <= 0xFF; ++b) everyByte.push_back(static_cast<char>(b));
  EntryModel written;
  written.AppendGroup(Utf8ToCp1251("Работа [x]"));
  written.AppendGroup(Utf8ToCp1251("[U+0041] «Дом»"));
  const std::string none(NoGroupName());
  written.AppendEntry(everyByte, everyByte + "\r\n\t" + everyByte, none);
  written.AppendEntry(Utf8ToCp1251("[Почта"), Utf8ToCp1251("[TAB]a[ ] [U+0041]] [[ДД.ММ.ГГГГ]"),
                      Utf8ToCp1251("Работа [x]"));
  written.AppendEntry(Utf8ToCp1251("№ 5 — «€»"), Utf8ToCp1251("line\r\n\r\nnext [U+00A0]"),
                      Utf8ToCp1251("[U+0041] «Дом»"), Utf8ToCp1251("№5"));
  written.options().hotkey = 0xC04B;
  written.options().monitorClipboard = true;
  const std::string file = WriteSettingsXml(written);

  PugiXmlReader xml;
  ASSERT_EQ(ReadSettingsBytes(xml, file, model), "");
  settings.ModelReloaded();
  for (std::size_t row = 0; row < model.RowCount(); ++row) {
    SCOPED_TRACE(row);
    EditAndSaveUnchanged(row);
  }
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
  EXPECT_EQ(WriteSettingsXml(model), file);
}

}  // namespace
}  // namespace qs::test
