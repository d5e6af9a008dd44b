// The entry editor's field «Сокращение»: shown, checked and saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/entry_editor.h"
#include "ui_fixture.h"

namespace qs::test {
namespace {

using Texts = std::vector<std::string>;

class EntryEditorAbbreviationTest : public UiTest {
 protected:
  void SetUp() override {
    model.AppendEntry(Utf8ToCp1251("Почта"), "p", std::string(NoGroupName()),
                      Utf8ToCp1251("пч"));
    model.AppendEntry(Utf8ToCp1251("Дом"), "d", std::string(NoGroupName()));
    model.AppendHistoryRow("copied", "copied");
  }
};

TEST_F(EntryEditorAbbreviationTest, SaveChecksTheAbbreviation) {
  const std::string lengthMessage = "Сокращение должно содержать от 2 до 30 символов";
  const std::string spaceMessage = "Сокращение не может содержать пробелы и управляющие символы";
  struct Case {
    const char* name;
    EditorMode mode;  // Edit works on row 1, "Дом"
    std::string typed;
    const char* message;  // nullptr: accepted
    std::string stored;   // UTF-8 of the stored form
  };
  const Case cases[] = {
      {"none", EditorMode::Add, "", nullptr, ""},
      {"blank", EditorMode::Add, "  ", nullptr, ""},
      {"Latin, trimmed", EditorMode::Add, " adr\t", nullptr, "adr"},
      {"Cyrillic", EditorMode::Add, "адр", nullptr, "адр"},
      {"punctuation", EditorMode::Add, ";/", nullptr, ";/"},
      {"outside Windows-1251", EditorMode::Add, "ok✓", nullptr, "ok[U+2713]"},
      {"30 characters", EditorMode::Add, std::string(30, 'x'), nullptr, std::string(30, 'x')},
      {"31 characters", EditorMode::Add, std::string(31, 'x'), lengthMessage.c_str(), ""},
      {"one character", EditorMode::Add, "a", lengthMessage.c_str(), ""},
      {"a space inside", EditorMode::Add, "a b", spaceMessage.c_str(), ""},
      {"a no-break space", EditorMode::Add, "a\u00A0b", spaceMessage.c_str(), ""},
      {"a control character", EditorMode::Add, "a\x01" "b", spaceMessage.c_str(), ""},
      {"another entry's", EditorMode::Add, "пч", "Сокращение «пч» уже есть у записи «Почта»", ""},
      {"another entry's, edited", EditorMode::Edit, "пч",
       "Сокращение «пч» уже есть у записи «Почта»", ""},
      {"another letter case", EditorMode::Add, "ПЧ", nullptr, "ПЧ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    editorView.whileOpen = [&] {
      editorView.menuText = "Новая";
      editorView.insertedText = "x";
      editorView.abbreviation = c.typed;
      editor.btn1Click();
    };
    const std::size_t rows = model.RowCount();
    if (c.mode == EditorMode::Add) {
      editor.OpenToAdd();
    } else {
      editor.OpenToEdit(1);
    }
    if (c.message) {
      EXPECT_EQ(Messages(), Texts{c.message});
      EXPECT_TRUE(editorView.open);
      EXPECT_EQ(editorView.focus, FakeEditorFocus::Abbreviation);
      EXPECT_EQ(editorView.abbreviation, c.typed);
      EXPECT_EQ(model.RowCount(), rows);
      editor.BitBtn1Click();
      EXPECT_EQ(editorView.abbreviation, "");
      continue;
    }
    EXPECT_EQ(Messages(), Texts{});
    EXPECT_FALSE(editorView.open);
    EXPECT_EQ(editorView.abbreviation, "");
    const std::size_t row = c.mode == EditorMode::Add ? rows : 1;
    EXPECT_EQ(Cp1251ToUtf8(model.Row(row).abbreviation), c.stored);
    if (c.mode == EditorMode::Add) model.DeleteEntry(row);
  }
}

// Compared as the user sees it: a tag written by hand in Settings.xml is the
// character typed now.
TEST_F(EntryEditorAbbreviationTest, AnAbbreviationIsComparedAsShown) {
  model.AppendEntry("Smile", "s", std::string(NoGroupName()), "[U+1f600]x");
  editorView.whileOpen = [&] {
    editorView.menuText = "Новая";
    editorView.insertedText = "x";
    editorView.abbreviation = "😀x";
    editor.btn1Click();
  };
  editor.OpenToAdd();
  EXPECT_EQ(Messages(), Texts{"Сокращение «[U+1F600]x» уже есть у записи «Smile»"});
  EXPECT_TRUE(editorView.open);
  editor.BitBtn1Click();
}

// An entry keeps its own abbreviation when edited, shown as the user typed it.
TEST_F(EntryEditorAbbreviationTest, EditingShowsAndKeepsTheAbbreviation) {
  model.AppendEntry("Check", "c", std::string(NoGroupName()), "ok[U+2713]");
  for (const std::size_t row : {std::size_t{0}, std::size_t{3}}) {
    std::string shown;
    editorView.whileOpen = [&] {
      shown = editorView.abbreviation;
      editor.btn1Click();
    };
    editor.OpenToEdit(row);
    EXPECT_EQ(Messages(), Texts{});
    EXPECT_EQ(shown, row == 0 ? "пч" : "ok✓");
    EXPECT_EQ(model.Row(row).abbreviation, row == 0 ? Utf8ToCp1251("пч") : "ok[U+2713]");
  }
}

// The list's fourth column shows each entry's abbreviation.
TEST_F(EntryEditorAbbreviationTest, TheListShowsTheAbbreviations) {
  model.AppendEntry("Check", "c", std::string(NoGroupName()), " ok[U+2713] ");
  settings.ModelReloaded();
  ASSERT_EQ(listView.rows.size(), 4u);
  EXPECT_EQ(listView.rows[0].abbreviation, "пч");
  EXPECT_EQ(listView.rows[1].abbreviation, "");
  EXPECT_EQ(listView.rows[3].abbreviation, "ok✓");
}

}  // namespace
}  // namespace qs::test
