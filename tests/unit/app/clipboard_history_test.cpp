// The clipboard poll as the main window runs it: history items, history
// rows, the submenu, the tray hint.
#include "activation/clipboard_history.h"

#include <functional>

#include "main_window_fixture.h"

namespace qs::test {
namespace {

class ClipboardPollTest : public MainWindowTest {
 protected:
  void StartMonitoring() {
    WriteSettings(SampleModel(/*monitor=*/true));
    Start();
    ASSERT_TRUE(fake.timers.IsEnabled(TimerId::ClipboardPoll));
  }
  void Copy(const std::string& utf8) { fake.clipboard.SetText(utf8); }
  std::vector<std::string> HistoryCaptions() const {
    std::vector<std::string> out;
    const SnippetMenu& menu = app.snippetMenu();
    if (!menu.clipboardIndex()) return out;
    for (const auto& item : menu.tree().children[*menu.clipboardIndex()].children) {
      out.push_back(item.caption);
    }
    return out;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) app.Timer4Timer();
  }
};

TEST_F(ClipboardPollTest, FirstTickCreatesTheSubmenuTheNextAddsTheText) {
  Copy("A");
  StartMonitoring();
  app.Timer4Timer();
  ASSERT_EQ(app.snippetMenu().clipboardIndex(), std::optional<std::size_t>(3));
  EXPECT_EQ(app.snippetMenu().tree().children[3].caption, "Буфер обмена");
  EXPECT_EQ(app.snippetMenu().tree().children[3].picture, MenuPicture::Clipboard);
  EXPECT_TRUE(HistoryCaptions().empty());
  app.Timer4Timer();
  EXPECT_EQ(HistoryCaptions(), (std::vector<std::string>{"A"}));
}

TEST_F(ClipboardPollTest, OnlyTheLastCapturedTextIsCompared) {
  StartMonitoring();
  Copy("A");
  Ticks(2);
  Copy("  B\r\n");
  Ticks(1);
  Copy("B ");  // same text with other spaces: nothing new
  Ticks(1);
  Copy("A");
  Ticks(1);
  EXPECT_EQ(HistoryCaptions(), (std::vector<std::string>{"A", "B", "A"}));
  // History rows follow the entries and carry the row index as tag.
  ASSERT_EQ(app.model().RowCount(), 6u);
  EXPECT_TRUE(app.model().Row(4).IsHistoryRow());
  EXPECT_EQ(app.model().Row(4).longtext, "B");
  const auto& items = app.snippetMenu().tree().children[3].children;
  EXPECT_EQ(items[1].tag, std::optional<int>(4));
}

TEST_F(ClipboardPollTest, LongTextsShowThirtyCharactersAndTypeWhole) {
  StartMonitoring();
  const std::string text = "Съешь же ещё этих мягких французских булок";
  Copy(text);
  Ticks(2);
  ASSERT_EQ(HistoryCaptions().size(), 1u);
  EXPECT_EQ(Utf8ToCp1251(HistoryCaptions()[0]), Utf8ToCp1251(text).substr(0, 30));
  EXPECT_EQ(app.model().Row(3).longtext, Utf8ToCp1251(text));
  EXPECT_EQ(app.model().Row(3).shorttext, Utf8ToCp1251(text).substr(0, 30));
}

// A copied text becomes a history row in stored form (shown here in UTF-8
// of the stored bytes), so that picking the item types every character; the
// caption counts thirty shown characters and never cuts a tag.
TEST_F(ClipboardPollTest, CopiedCharactersOutsideWindows1251BecomeTags) {
  struct Case {
    const char* copied;
    const char* row;      // the history row's inserted text
    const char* cut;      // its menu text
    const char* caption;  // the menu item
  };
  const Case cases[] = {
      {"Готово ✓ 😀", "Готово [U+2713] [U+1F600]", "Готово [U+2713] [U+1F600]", "Готово ✓ 😀"},
      {" é\r\nә \r\n", "[U+00E9]\r\n[U+04D9]", "[U+00E9]\r\n[U+04D9]", "é\r\nә"},
      // 29 letters, then a character beyond the BMP: one shown character.
      {"abcdefghijklmnopqrstuvwxyzabc😀d", "abcdefghijklmnopqrstuvwxyzabc[U+1F600]d",
       "abcdefghijklmnopqrstuvwxyzabc[U+1F600]", "abcdefghijklmnopqrstuvwxyzabc😀"},
      {"abcdefghijklmnopqrstuvwxyzabcd😀", "abcdefghijklmnopqrstuvwxyzabcd[U+1F600]",
       "abcdefghijklmnopqrstuvwxyzabcd", "abcdefghijklmnopqrstuvwxyzabcd"},
      {"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀",
       "[U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600]"
       "[U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600]"
       "[U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600]"
       "[U+1F600][U+1F600][U+1F600][U+1F600]",
       "[U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600]"
       "[U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600]"
       "[U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600][U+1F600]"
       "[U+1F600][U+1F600][U+1F600]",
       "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"},
      // A bracket that would take a following tag into its name is stored
      // as a tag too, and shown as the bracket it is.
      {"[✓] и [😀", "[U+005B][U+2713]] и [U+005B][U+1F600]",
       "[U+005B][U+2713]] и [U+005B][U+1F600]", "[✓] и [😀"},
      // Cut off from the character it stands before, it is a plain bracket.
      {"abcdefghijklmnopqrstuvwxyzabc[😀", "abcdefghijklmnopqrstuvwxyzabc[U+005B][U+1F600]",
       "abcdefghijklmnopqrstuvwxyzabc[", "abcdefghijklmnopqrstuvwxyzabc["},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copied);
    TestProgram p;
    p.WriteSettings(SampleModel(/*monitor=*/true));
    p.Start();
    p.fake.clipboard.SetText(c.copied);
    p.app.Timer4Timer();
    p.app.Timer4Timer();
    ASSERT_EQ(p.app.model().RowCount(), 4u);
    const TextEntry& row = p.app.model().Row(3);
    EXPECT_TRUE(row.IsHistoryRow());
    EXPECT_EQ(Cp1251ToUtf8(row.longtext), c.row);
    EXPECT_EQ(Cp1251ToUtf8(row.shorttext), c.cut);
    const MenuItem& submenu = p.app.snippetMenu().tree().children.back();
    ASSERT_EQ(submenu.children.size(), 1u);
    EXPECT_EQ(submenu.children[0].caption, c.caption);
  }
}

TEST_F(ClipboardPollTest, TheHintCountsMainEntriesAndHistoryItems) {
  StartMonitoring();
  // Monitoring on, no submenu yet: the hint is left as it was.
  EXPECT_EQ(fake.tray.hint, "Quipstream");
  Copy("A");
  Ticks(2);
  EXPECT_EQ(Cp1251ToUtf8(fake.tray.hint),
            "Quipstream\r\n[основных записей: 3]\r\n[буфера обмена: 1]");
}

TEST_F(ClipboardPollTest, ABusyClipboardOrAPictureIsIgnored) {
  StartMonitoring();
  fake.clipboard.busy = true;
  Copy("A");
  Ticks(3);
  EXPECT_FALSE(app.snippetMenu().clipboardIndex().has_value());
  fake.clipboard.busy = false;
  fake.clipboard.SetNoText();
  Ticks(3);
  EXPECT_FALSE(app.snippetMenu().clipboardIndex().has_value());
  EXPECT_EQ(fake.tray.hint, "Quipstream");
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(ClipboardPollTest, PrivateTextsNeverEnterTheHistory) {
  StartMonitoring();
  Copy("A");
  Ticks(2);
  fake.clipboard.isPrivate = true;
  Copy("secret password");
  Ticks(3);
  fake.clipboard.isPrivate = false;
  Copy("B");
  Ticks(1);
  EXPECT_EQ(HistoryCaptions(), (std::vector<std::string>{"A", "B"}));
}

// Password managers mark what they copy. The text and its marks are read in
// one opening of the clipboard: read in two, a plain copy landing between
// them would lend the secret read first its missing marks.
TEST_F(ClipboardPollTest, TheTextAndItsMarksAreReadInOneOpening) {
  StartMonitoring();
  Copy("A");
  Ticks(2);
  fake.clipboard.isPrivate = true;
  Copy("secret password");
  fake.clipboard.afterOpening = [&] {
    fake.clipboard.isPrivate = false;
    Copy("B");
  };
  const int before = fake.clipboard.openings;
  Ticks(1);
  EXPECT_EQ(fake.clipboard.openings - before, 1);
  Ticks(2);
  EXPECT_EQ(HistoryCaptions(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ClipboardPollTest, AnUnchangedClipboardIsNotReadAgain) {
  StartMonitoring();
  Copy(std::string(1 << 20, 'x'));
  Ticks(10);
  EXPECT_EQ(fake.clipboard.reads, 1);
  EXPECT_EQ(HistoryCaptions().size(), 1u);
}

TEST_F(ClipboardPollTest, SpacesOnlyAfterATextAddsAnEmptyItem) {
  StartMonitoring();
  Copy("A");
  Ticks(2);
  Copy(" \r\n ");
  Ticks(1);
  EXPECT_EQ(HistoryCaptions(), (std::vector<std::string>{"A", ""}));
}

TEST_F(ClipboardPollTest, ClearingTheHistoryStartsAfreshFromTheClipboard) {
  StartMonitoring();
  Copy("A");
  Ticks(2);
  Copy("B");
  Ticks(1);
  fake.tray.nextChoice = TrayCommand::ClearHistory;
  app.IconTrayMouseDown(MouseButton::Right, {0, 0});
  EXPECT_FALSE(app.snippetMenu().clipboardIndex().has_value());
  EXPECT_EQ(app.model().RowCount(), 3u);
  Ticks(2);
  EXPECT_EQ(HistoryCaptions(), (std::vector<std::string>{"B"}));
}

TEST_F(ClipboardPollTest, NothingIsCapturedWhileTheSettingsWindowIsOpen) {
  StartMonitoring();
  app.N2Click();
  EXPECT_FALSE(fake.timers.IsEnabled(TimerId::ClipboardPoll));
  EXPECT_EQ(app.model().RowCount(), 3u);
}

TEST_F(ClipboardPollTest, TheSubmenuTakesPositionZeroInAnEmptyMenu) {
  EntryModel m;
  m.options().hotkey = 0xC04B;
  m.options().monitorClipboard = true;
  WriteSettings(m);
  Start();
  Copy("A");
  Ticks(2);
  Copy("B");
  Ticks(1);
  EXPECT_EQ(app.snippetMenu().clipboardIndex(), std::optional<std::size_t>(0));
  EXPECT_EQ(app.snippetMenu().tree().children.size(), 1u);
  EXPECT_EQ(HistoryCaptions(), (std::vector<std::string>{"A", "B"}));
}

// What each tick reports: text seen (the tray hint is then refreshed) and
// a changed menu, tick by tick through the submenu's birth and a history item.
TEST(ClipboardHistoryTick, SaysWhetherTheClipboardHeldTextAndWhetherTheMenuChanged) {
  EventLog log;
  FakeClipboard clipboard(log);
  EntryModel model;
  SnippetMenu menu;
  ClipboardHistory history;
  struct Step {
    const char* what;
    std::function<void()> before;
    HistoryTick expected;
  };
  const Step steps[] = {
      {"no text", [] {}, {}},
      {"busy", [&] {
         clipboard.SetText("A");
         clipboard.busy = true;
       }, {}},
      {"the submenu", [&] { clipboard.busy = false; }, {.hadText = true, .menuChanged = true}},
      {"the item", [] {}, {.hadText = true, .menuChanged = true}},
      {"unchanged", [] {}, {.hadText = true}},
      {"private", [&] {
         clipboard.SetText("B");
         clipboard.isPrivate = true;
       }, {.hadText = true}},
      {"a picture", [&] { clipboard.SetNoText(); }, {}},
  };
  for (const Step& step : steps) {
    step.before();
    EXPECT_EQ(history.Tick(clipboard, model, menu), step.expected) << step.what;
  }
  EXPECT_EQ(menu.HistoryItemCount(), 1u);
}

}  // namespace
}  // namespace qs::test
