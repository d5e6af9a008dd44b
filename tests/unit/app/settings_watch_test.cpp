// Settings.xml changed by another program while the program sits in the
// tray: the watch's looks (TimerId::SettingsWatch ticks) and the reloads
// they start, through the fakes.
#include <functional>

#include "main_window_fixture.h"
#include "settings/settings_messages.h"
#include "settings/settings_watch.h"

namespace qs::test {
namespace {

constexpr int kQuietLooks = SettingsWatch::kQuietRetryMs /
                            static_cast<int>(TimerIntervalMs(TimerId::SettingsWatch));

// A snippet menu that stays open while the program's messages run.
class MenuWithMessages : public PopupMenuPort {
 public:
  std::optional<int> TrackPopup(const MenuItem&, unsigned long long, ScreenPoint) override {
    if (whileOpen) whileOpen();
    return std::nullopt;
  }
  std::function<void()> whileOpen;
};

class SettingsWatchTest : public MainWindowTest {
 protected:
  void SetUp() override {
    WriteSettings(SampleModel());
    Start();
    fake.log.clear();
  }

  // Another program writes the file: new bytes, a later write time.
  void WriteFromOutside(const EntryModel& model) { WriteFromOutside(WriteSettingsXml(model)); }
  void WriteFromOutside(std::string bytes) {
    fake.files.files[SettingsFile()] = std::move(bytes);
    fake.files.lastWrite[SettingsFile()] = ++outsideClock_;
  }

  void Look(int times = 1) {
    for (int i = 0; i < times; ++i) app.OnTimer(TimerId::SettingsWatch);
  }

  static EntryModel ModelWithNewEntry() {
    EntryModel m = SampleModel();
    m.AppendEntry("Four", "fourth", std::string(NoGroupName()));
    return m;
  }

  std::size_t MenuItems() const { return app.snippetMenu().tree().children.size(); }

 private:
  std::int64_t outsideClock_ = 1000;
};

TEST_F(SettingsWatchTest, TheWatchLooksForTheWholeRun) {
  EXPECT_TRUE(fake.timers.IsEnabled(TimerId::SettingsWatch));
  EXPECT_EQ(TimerIntervalMs(TimerId::SettingsWatch), 500u);  // noticed within a second
}

TEST_F(SettingsWatchTest, AChangeFromOutsideRunsTheReloadRoutine) {
  Look(3);
  EXPECT_TRUE(fake.log.empty());  // nothing changed

  WriteFromOutside(ModelWithNewEntry());
  Look();
  EXPECT_EQ(fake.log, (std::vector<std::string>{
                          "FocusSave", "Hide", "TrayIcon Quipstream\r\n[основных записей: 3]",
                          "Unregister 1",
                          "Register 1 mask 3 vk 0x4B", "Timer4 off",
                          "Hint Quipstream\r\n[основных записей: 4]", "Layout 00000419"}));
  EXPECT_EQ(app.model().RowCount(), 4u);
  EXPECT_EQ(MenuItems(), 4u);  // One, Two, Four, folder G

  // Once reloaded, the file is the program's again.
  fake.log.clear();
  Look(3);
  EXPECT_TRUE(fake.log.empty());
}

// A size that changes with a write time that does not (a coarse clock) is a change too.
TEST_F(SettingsWatchTest, ASizeAloneTellsAChange) {
  fake.files.files[SettingsFile()] = WriteSettingsXml(ModelWithNewEntry());
  Look();
  EXPECT_EQ(app.model().RowCount(), 4u);
}

TEST_F(SettingsWatchTest, TheProgramsOwnSavesAreNoChange) {
  app.N2Click();
  app.model().AppendEntry("Four", "fourth", std::string(NoGroupName()));
  app.BitBtn1Click();
  ASSERT_TRUE(Logged("Replace " + SettingsFile()));
  fake.log.clear();
  Look(5);
  EXPECT_TRUE(fake.log.empty());
  EXPECT_EQ(app.model().RowCount(), 4u);
}

// The settings window is the user's own editing; closing it reloads anyway.
TEST_F(SettingsWatchTest, NothingHappensWhileTheSettingsWindowIsOpen) {
  app.N2Click();
  app.model().DeleteEntry(0);  // an unsaved edit
  WriteFromOutside(ModelWithNewEntry());
  fake.log.clear();
  Look(3);
  EXPECT_TRUE(fake.log.empty());
  EXPECT_EQ(app.model().RowCount(), 2u);

  app.BitBtn2Click();  // «Отменить»
  EXPECT_EQ(app.model().RowCount(), 4u);
  fake.log.clear();
  Look(3);
  EXPECT_TRUE(fake.log.empty());
}

// «Сохранить» asks before it writes over what another program wrote while
// the window was open (another computer's save through a synced folder).
TEST_F(SettingsWatchTest, SavingOverAChangeMadeElsewhereAsksFirst) {
  enum class Outside { Nothing, Changed, Removed };
  struct Case {
    const char* name;
    Outside outside;
    bool answer;
    bool asked;
    bool saved;
  };
  const Case cases[] = {
      {"unchanged", Outside::Nothing, true, false, true},
      {"changed, keep the window's list", Outside::Changed, true, true, true},
      {"changed, do not save", Outside::Changed, false, true, false},
      {"removed: nothing to lose", Outside::Removed, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFromOutside(SampleModel());
    Look();
    app.N2Click();
    app.model().DeleteEntry(0);  // the window's unsaved edit
    const std::string outsideBytes = WriteSettingsXml(ModelWithNewEntry());
    if (c.outside == Outside::Changed) WriteFromOutside(outsideBytes);
    if (c.outside == Outside::Removed) fake.files.files.erase(SettingsFile());
    fake.log.clear();
    fake.dialogs.confirmAnswers = {c.answer};

    app.BitBtn1Click();
    EXPECT_EQ(Logged("Confirm Quipstream: " + Cp1251ToUtf8(OverwriteChangedQuestion())), c.asked);
    EXPECT_EQ(Logged("Replace " + SettingsFile()), c.saved);
    if (c.saved) {
      EXPECT_EQ(app.model().RowCount(), 2u);  // the window's list, saved and read back
      EXPECT_FALSE(fake.window.visible);
    } else {
      EXPECT_EQ(fake.files.files.at(SettingsFile()), outsideBytes);
      EXPECT_EQ(app.model().RowCount(), 2u);  // the edit is still in the open window
      EXPECT_TRUE(fake.window.visible);
      app.BitBtn2Click();  // «Отменить» reads the other program's list
      EXPECT_EQ(app.model().RowCount(), 4u);
    }
  }
}

TEST_F(SettingsWatchTest, NothingHappensWhileARunWaits) {
  app.SnippetItemClick(0);  // armed: the next Timer3 tick starts the run
  WriteFromOutside(ModelWithNewEntry());
  Look();
  EXPECT_EQ(app.model().RowCount(), 3u);
  app.OnTimer(TimerId::Typing);
  Look();
  EXPECT_EQ(app.model().RowCount(), 4u);
}

// The open menu's items stand for the rows as they were when it opened.
TEST(SettingsWatchMenu, NothingHappensWhileTheSnippetMenuIsOpen) {
  FakePlatform fake;
  MenuWithMessages menu;
  const Platform ports = fake.ports();
  MainWindow app(Platform{.window = ports.window,
                          .tray = ports.tray,
                          .menus = menu,
                          .timers = ports.timers,
                          .files = ports.files,
                          .registry = ports.registry,
                          .dialogs = ports.dialogs,
                          .xml = ports.xml,
                          .hotkey = ports.hotkey,
                          .foreground = ports.foreground,
                          .typing = ports.typing,
                          .layout = ports.layout,
                          .clipboard = ports.clipboard,
                          .clock = ports.clock,
                          .keyboardHook = ports.keyboardHook,
                          .sharedFolder = ports.sharedFolder});
  const std::string path = fake.files.folder + "Settings.xml";
  EntryModel model;
  model.AppendEntry("One", "first", std::string(NoGroupName()));
  model.options().hotkey = 0xC04B;
  fake.files.files[path] = WriteSettingsXml(model);
  app.FormCreate();
  app.Timer1Timer();

  model.AppendEntry("Two", "second", std::string(NoGroupName()));
  fake.files.files[path] = WriteSettingsXml(model);
  std::size_t rowsWhileOpen = 0;
  menu.whileOpen = [&] {
    app.OnTimer(TimerId::SettingsWatch);
    rowsWhileOpen = app.model().RowCount();
  };
  app.WMHotKey(1);
  EXPECT_EQ(rowsWhileOpen, 1u);
  app.OnTimer(TimerId::SettingsWatch);
  EXPECT_EQ(app.model().RowCount(), 2u);
}

// The search window lists rows by their place too: the watch waits until it
// has closed.
TEST_F(SettingsWatchTest, NothingHappensWhileTheSearchWindowIsOpen) {
  struct OpenSearchWindow : SearchWindowHook {
    bool IsOpen() const override { return open; }
    bool open = true;
  } search;
  app.SetSearchWindow(&search);
  WriteFromOutside(ModelWithNewEntry());
  Look(3);
  EXPECT_EQ(app.model().RowCount(), 3u);
  search.open = false;
  Look();
  EXPECT_EQ(app.model().RowCount(), 4u);
  app.SetSearchWindow(nullptr);
}

// A sync tool still writing: the file is tried again quietly, and read once
// it is whole.
TEST_F(SettingsWatchTest, AFileBeingWrittenIsTriedAgainQuietly) {
  const std::string whole = WriteSettingsXml(ModelWithNewEntry());
  WriteFromOutside(whole.substr(0, whole.size() / 2));
  Look(kQuietLooks - 1);
  EXPECT_TRUE(fake.log.empty());
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_EQ(app.model().RowCount(), 3u);

  WriteFromOutside(whole);
  Look();
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_EQ(app.model().RowCount(), 4u);
  EXPECT_FALSE(fake.files.files.count(SettingsFile() + ".bad"));
}

// Ten seconds of a file that does not read end in the usual report and
// .bad copy, once.
TEST_F(SettingsWatchTest, AFileThatStaysBrokenIsReportedAfterTenSeconds) {
  WriteFromOutside("<Config><Texts>");
  Look(kQuietLooks);
  EXPECT_TRUE(fake.dialogs.messages.empty());
  Look();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_NE(Cp1251ToUtf8(fake.dialogs.messages[0]).find("Settings.xml.bad"), std::string::npos);
  EXPECT_EQ(fake.files.files.at(SettingsFile() + ".bad"), "<Config><Texts>");
  Look(kQuietLooks * 2);
  EXPECT_EQ(fake.dialogs.messages.size(), 1u);

  // Mended by the other program: read again.
  WriteFromOutside(ModelWithNewEntry());
  Look();
  EXPECT_EQ(app.model().RowCount(), 4u);
}

// A file that does not read takes nothing away: the menu, the clipboard
// history and the abbreviations stay as they were, the user is told once,
// and the next change is read.
TEST(SettingsWatchBrokenFile, TheProgramKeepsWhatItHoldsUntilAFileReads) {
  struct Sample : MainWindowTest {
    using MainWindowTest::SampleModel;
  };
  auto withAbbreviation = [](const char* abbreviation) {
    EntryModel m = Sample::SampleModel(/*monitor=*/true);
    m.AppendEntry("Address", "Street 1", std::string(NoGroupName()), abbreviation);
    return m;
  };
  TestProgram p;
  p.WriteSettings(withAbbreviation("adr"));
  p.Start();
  for (const char* copied : {"A", "B"}) {
    p.fake.clipboard.SetText(copied);
    p.app.Timer4Timer();
    p.app.Timer4Timer();
  }
  ASSERT_EQ(p.app.model().RowCount(), 6u);
  const std::vector<TextEntry> rowsBefore = p.app.model().Rows();
  const MenuItem menuBefore = p.app.snippetMenu().tree();
  FakeKeyboardHook& hook = p.fake.keyboardHook;
  // The abbreviation typed in another program: kept, erased, replaced.
  auto expands = [&](std::u32string_view typed) {
    p.fake.log.clear();
    const bool kept = hook.Type(typed);
    hook.DeliverPosted();
    return kept && p.Logged("Char 0x501 0x53");  // the "S" of "Street 1"
  };
  ASSERT_TRUE(expands(U"adr "));

  const std::string broken = "<Config><Texts>";
  p.fake.files.files[p.SettingsFile()] = broken;
  p.fake.files.lastWrite[p.SettingsFile()] = 5000;
  for (int i = 0; i <= kQuietLooks; ++i) p.app.OnTimer(TimerId::SettingsWatch);
  ASSERT_EQ(p.fake.dialogs.messages.size(), 1u);
  EXPECT_NE(Cp1251ToUtf8(p.fake.dialogs.messages[0]).find("Settings.xml.bad"), std::string::npos);
  EXPECT_EQ(p.fake.files.files.at(p.SettingsFile() + ".bad"), broken);
  EXPECT_EQ(p.app.model().Rows(), rowsBefore);
  EXPECT_EQ(p.app.snippetMenu().tree(), menuBefore);
  EXPECT_EQ(p.app.searchIndex().RowCount(), rowsBefore.size());
  EXPECT_TRUE(p.fake.timers.IsEnabled(TimerId::ClipboardPoll));
  EXPECT_TRUE(p.fake.hotkey.registered.count(kSnippetHotkeyId));
  EXPECT_TRUE(expands(U"adr "));
  // Told once: later looks at the same file neither read nor tell again.
  for (int i = 0; i <= 2 * kQuietLooks; ++i) p.app.OnTimer(TimerId::SettingsWatch);
  EXPECT_EQ(p.fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(p.app.model().Rows(), rowsBefore);

  // Mended by the other program, with another abbreviation.
  p.fake.files.files[p.SettingsFile()] = WriteSettingsXml(withAbbreviation("tel"));
  p.fake.files.lastWrite[p.SettingsFile()] = 5001;
  p.app.OnTimer(TimerId::SettingsWatch);
  EXPECT_EQ(p.fake.dialogs.messages.size(), 1u);
  const EntryModel& model = p.app.model();
  ASSERT_EQ(model.RowCount(), 6u);
  EXPECT_EQ(model.Row(3).abbreviation, "tel");
  EXPECT_EQ(model.Row(4).longtext, "A");
  EXPECT_EQ(model.Row(5).longtext, "B");
  EXPECT_EQ(p.app.snippetMenu().HistoryItemCount(), 2u);
  EXPECT_FALSE(expands(U"adr "));
  EXPECT_TRUE(expands(U"tel "));
}

// Another program holding the file for a moment (a sync tool, a virus
// scanner): the read is tried again at the next look, and nothing the
// program holds is touched while it fails.
TEST_F(SettingsWatchTest, AFileHeldByAnotherProgramIsReadAgainAtTheNextLook) {
  WriteFromOutside(ModelWithNewEntry());
  // Held right after the look has read it.
  fake.files.afterRead = [this](const std::string&) { fake.files.failReads = true; };
  Look();
  fake.files.afterRead = nullptr;
  fake.files.failReads = false;
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_EQ(app.model().RowCount(), 4u);
  EXPECT_EQ(MenuItems(), 4u);

  // Held at the look, free at the next one.
  EntryModel five = ModelWithNewEntry();
  five.AppendEntry("Five", "fifth", std::string(NoGroupName()));
  WriteFromOutside(five);
  fake.files.failReads = true;
  Look();
  EXPECT_EQ(app.model().RowCount(), 4u);
  fake.files.failReads = false;
  Look();
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_EQ(app.model().RowCount(), 5u);

  // Held past the quiet time: told once, no .bad copy of a file that may
  // be fine, and read as soon as it is free.
  WriteFromOutside(SampleModel());
  fake.files.failReads = true;
  Look(kQuietLooks + 1);
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(fake.dialogs.messages[0]),
            "Не удалось прочитать файл настроек «C:\\Quipstream\\Settings.xml»: cannot open.");
  EXPECT_FALSE(fake.files.files.count(SettingsFile() + ".bad"));
  EXPECT_EQ(app.model().RowCount(), 5u);
  EXPECT_EQ(MenuItems(), 5u);
  Look(kQuietLooks * 2);
  EXPECT_EQ(fake.dialogs.messages.size(), 1u);
  fake.files.failReads = false;
  Look();
  EXPECT_EQ(app.model().RowCount(), 3u);
  EXPECT_EQ(fake.dialogs.messages.size(), 1u);
}

// A file gone for a while (a sync tool replacing it) is no change; it
// coming back is one.
TEST_F(SettingsWatchTest, AFileGoneIsNoChangeItsReturnIs) {
  const std::string bytes = fake.files.files.at(SettingsFile());
  fake.files.files.erase(SettingsFile());
  Look(kQuietLooks * 2);
  EXPECT_TRUE(fake.log.empty());
  EXPECT_EQ(app.model().RowCount(), 3u);

  WriteFromOutside(WriteSettingsXml(ModelWithNewEntry()));
  Look();
  EXPECT_EQ(app.model().RowCount(), 4u);
}

// What the user copied is theirs, not the file's: a reload from outside
// keeps the history, unless the new file turns monitoring off.
TEST(SettingsWatchHistory, AReloadFromOutsideKeepsTheClipboardHistory) {
  struct Sample : MainWindowTest {
    using MainWindowTest::SampleModel;
  };
  for (const bool monitorAfter : {true, false}) {
    SCOPED_TRACE(monitorAfter ? "monitoring stays on" : "the new file turns it off");
    TestProgram p;
    p.WriteSettings(Sample::SampleModel(/*monitor=*/true));
    p.Start();
    for (const char* copied : {"A", "B"}) {
      p.fake.clipboard.SetText(copied);
      p.app.Timer4Timer();
      p.app.Timer4Timer();
    }
    ASSERT_EQ(p.app.model().RowCount(), 5u);

    EntryModel changed = Sample::SampleModel(monitorAfter);
    changed.AppendEntry("Four", "fourth", std::string(NoGroupName()));
    p.fake.files.files[p.SettingsFile()] = WriteSettingsXml(changed);
    p.fake.files.lastWrite[p.SettingsFile()] = 5000;
    p.app.OnTimer(TimerId::SettingsWatch);
    // "B" is still on the clipboard.
    if (p.fake.timers.IsEnabled(TimerId::ClipboardPoll)) p.app.Timer4Timer();

    const EntryModel& model = p.app.model();
    EXPECT_EQ(model.Row(3).shorttext, "Four");
    EXPECT_EQ(p.app.searchIndex().RowCount(), model.RowCount());
    if (!monitorAfter) {
      EXPECT_EQ(model.RowCount(), 4u);
      EXPECT_FALSE(p.app.snippetMenu().clipboardIndex().has_value());
      continue;
    }
    ASSERT_EQ(model.RowCount(), 6u);
    EXPECT_EQ(model.Row(4).longtext, "A");
    EXPECT_EQ(model.Row(5).longtext, "B");
    const std::optional<std::size_t> clip = p.app.snippetMenu().clipboardIndex();
    ASSERT_EQ(clip, std::optional<std::size_t>(4));  // One, Two, Four, folder G, then the history
    const auto& items = p.app.snippetMenu().tree().children[*clip].children;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].caption, "A");
    EXPECT_EQ(items[1].tag, std::optional<int>(5));
    EXPECT_TRUE(p.Logged("Hint Quipstream\r\n[основных записей: 4]\r\n[буфера обмена: 2]"));
  }

  // A sync tool that deletes the file right after the watch read it: there
  // is nothing to reload, and the history is there once, as it was.
  TestProgram p;
  p.WriteSettings(Sample::SampleModel(/*monitor=*/true));
  p.Start();
  p.fake.clipboard.SetText("A");
  p.app.Timer4Timer();
  p.app.Timer4Timer();
  p.fake.files.files[p.SettingsFile()] = WriteSettingsXml(Sample::SampleModel(true));
  p.fake.files.lastWrite[p.SettingsFile()] = 5000;
  p.fake.files.afterRead = [&p](const std::string& path) { p.fake.files.files.erase(path); };
  p.app.OnTimer(TimerId::SettingsWatch);
  EXPECT_EQ(p.app.model().RowCount(), 4u);
  ASSERT_TRUE(p.app.snippetMenu().clipboardIndex().has_value());
  EXPECT_EQ(p.app.snippetMenu().HistoryItemCount(), 1u);
}

}  // namespace
}  // namespace qs::test
