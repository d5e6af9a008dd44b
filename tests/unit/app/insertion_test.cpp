// The road of one insertion: hotkey, capture, snippet menu, pick, typing run.
#include "main_window_fixture.h"

#include "fakes/typing_log.h"

namespace qs::test {
namespace {

using Log = std::vector<std::string>;

class InsertionTest : public MainWindowTest {
 protected:
  void SetUp() override {
    WriteSettings(SampleModel());
    Start();
    fake.log.clear();
  }
};

TEST_F(InsertionTest, HotkeyCapturesOpensTheMenuAndAPickTypesTheTrimmedText) {
  fake.menus.nextChoice = 1;  // "Two": "  second\r\n"
  app.WMHotKey(1);
  EXPECT_EQ(fake.log, (Log{"Foreground 0x100", "Menu 300,200", "Caption second",
                           "Foreground 0x500", "Timer3 on"}));
  EXPECT_EQ(app.target().window, 0x500u);
  EXPECT_EQ(app.target().focus, 0x501u);

  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500"},
                            Chars("second", 0x501),
                            {"Caption Quipstream"}}));
}

TEST_F(InsertionTest, OtherHotkeyIdsOnlyCapture) {
  fake.input.foreground = 0x600;
  fake.input.threads[0x600] = 88;
  fake.input.focusOfThread[88] = 0x601;
  app.WMHotKey(3);
  EXPECT_TRUE(fake.log.empty());
  EXPECT_EQ(app.target().window, 0x600u);
  EXPECT_EQ(app.target().focus, 0x601u);
}

TEST_F(InsertionTest, AFailedFocusQueryKeepsTheLastFocusWindow) {
  app.WMHotKey(3);
  fake.input.focusOfThread.clear();
  app.WMHotKey(3);
  EXPECT_EQ(app.target().focus, 0x501u);
}

TEST_F(InsertionTest, ADismissedMenuBringsNothingBack) {
  app.WMHotKey(1);
  EXPECT_EQ(fake.log, (Log{"Foreground 0x100", "Menu 300,200"}));
  EXPECT_FALSE(fake.timers.IsEnabled(TimerId::Typing));
}

TEST_F(InsertionTest, APickDuringARunWaitsForItsEnd) {
  fake.menus.nextChoice = 0;  // "first text"
  app.WMHotKey(1);
  // While the first run types, the user picks "Three" from the menu again.
  fake.input.onProcessMessages = [&] {
    fake.menus.nextChoice = 2;
    app.WMHotKey(1);
  };
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log,
            Join({{"Timer3 off", "Foreground 0x500"},
                  Chars("f", 0x501),
                  // The second pick, queued; the run's window back in front.
                  {"Foreground 0x100", "Menu 300,200", "Foreground 0x500"},
                  Chars("irst text", 0x501),
                  {"Caption Quipstream", "Caption third", "Foreground 0x500", "Timer3 on"}}));
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500"},
                            Chars("third", 0x501),
                            {"Caption Quipstream"}}));
}

TEST_F(InsertionTest, AWindowThatRefusesInputIsToldInABalloon) {
  fake.menus.nextChoice = 0;
  app.WMHotKey(1);
  fake.input.postResults = {PostResult::Ok, PostResult::AccessDenied};
  app.OnTimer(TimerId::Typing);
  ASSERT_EQ(fake.tray.balloons.size(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(fake.tray.balloons[0]),
            "Не удалось вставить текст: окно программы, запущенной от имени администратора, "
            "не принимает ввод");
  EXPECT_EQ(fake.window.caption, "Quipstream");
}

// The user's list of programs for keyboard input comes from the options.
TEST_F(InsertionTest, AProgramOnTheListIsTypedIntoByKeyboardInput) {
  app.model().options().emulateIn = "putty.exe; probe.exe";
  fake.input.executables[0x500] = "Probe.exe";
  fake.menus.nextChoice = 1;  // "Two": "  second\r\n"
  app.WMHotKey(1);
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500", "Probe 0x500", "Input 12"},
                            UnicodeKeys(u"second"),
                            {"Caption Quipstream"}}));

  fake.input.probeResult = PostResult::AccessDenied;
  fake.menus.nextChoice = 1;
  app.WMHotKey(1);
  app.OnTimer(TimerId::Typing);
  ASSERT_EQ(fake.tray.balloons.size(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(fake.tray.balloons[0]),
            "Не удалось вставить текст: окно программы, запущенной от имени администратора, "
            "не принимает ввод");
}

// The paste list comes from the options too; a paste the program did not
// take is typed, and told once per run, however many stretches it had.
TEST_F(InsertionTest, AProgramOnThePasteListGetsTheTextPasted) {
  app.model().options().pasteIn = "1cv8.exe";
  fake.input.executables[0x500] = "1cv8.exe";
  fake.input.clipboardFormats = {{{13, "", "mine"}}};
  fake.menus.nextChoice = 1;
  app.WMHotKey(1);
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.input.pasted, u"second");
  EXPECT_EQ(fake.input.clipboardFormats, (SavedClipboard{{{13, "", "mine"}}}));
  EXPECT_TRUE(fake.tray.balloons.empty());

  fake.input.pasteTakenAfterPolls = -1;
  app.model().ReplaceEntry(1, "Two", "a[TAB]b[TAB]c", std::string(NoGroupName()));
  fake.menus.nextChoice = 1;
  app.WMHotKey(1);
  app.OnTimer(TimerId::Typing);
  // The target took none of the Ctrl+V presses as a paste: what it has is
  // what was typed.
  std::string typed = fake.input.handled;
  for (std::size_t at; (at = typed.find("{0x11}{0x56}")) != std::string::npos;) typed.erase(at, 12);
  EXPECT_EQ(typed.substr(typed.size() - 15), "a{0x09}b{0x09}c");
  ASSERT_EQ(fake.tray.balloons.size(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(fake.tray.balloons[0]),
            "Программа не приняла вставку из буфера обмена: текст набран с клавиатуры");
}

TEST_F(InsertionTest, TheMenuItemsPointAtTheirRows) {
  const MenuItem& menu = app.snippetMenu().tree();
  ASSERT_EQ(menu.children.size(), 3u);
  EXPECT_EQ(menu.children[0].tag, std::optional<int>(0));
  EXPECT_EQ(menu.children[1].tag, std::optional<int>(1));
  EXPECT_EQ(menu.children[2].picture, MenuPicture::Folder);
  EXPECT_EQ(menu.children[2].children.at(0).tag, std::optional<int>(2));
  // A stale tag (the menu cannot offer one, but a message could) types nothing.
  app.SnippetItemClick(99);
  EXPECT_FALSE(fake.timers.IsEnabled(TimerId::Typing));
}

// Runs long enough for the user to do something else meanwhile.
class LongRunTest : public MainWindowTest {
 protected:
  static constexpr int kAdjacentKeys = 3;       // row 3: "[TAB]" 300 times, then "end"
  static constexpr int kKeysAndCharacters = 4;  // row 4: "x[TAB]" a thousand times

  static EntryModel LongRuns() {
    EntryModel m = SampleModel();
    std::string adjacent, mixed;
    for (int i = 0; i < 300; ++i) adjacent += "[TAB]";
    for (int i = 0; i < 1000; ++i) mixed += "x[TAB]";
    m.AppendEntry("Keys", adjacent + "end", std::string(NoGroupName()));
    m.AppendEntry("Mixed", mixed, std::string(NoGroupName()));
    return m;
  }

  // Starts the program, picks the row and clears the log.
  static void StartAndPick(TestProgram& p, int row) {
    p.WriteSettings(LongRuns());
    p.Start();
    p.fake.menus.nextChoice = row;
    p.app.WMHotKey(1);
    p.fake.log.clear();
  }
};

// The tray is served in every key tag's pause, not once the tags are done.
TEST_F(LongRunTest, TheTrayMenuOpensInTheFirstKeyTagsPause) {
  StartAndPick(*this, kAdjacentKeys);
  fake.input.onProcessMessages = [&] { app.IconTrayMouseDown(MouseButton::Right, {1, 1}); };
  app.OnTimer(TimerId::Typing);
  ASSERT_GE(fake.log.size(), 8u);
  // The menu closed, the run's window comes back to the front for its keys.
  EXPECT_EQ(Log(fake.log.begin(), fake.log.begin() + 8),
            Join({{"Timer3 off", "Foreground 0x500"}, KeyTag(0x09),
                  {"TrayMenu 1,1", "Foreground 0x500"}}));
  // The run goes on to its end.
  EXPECT_EQ(fake.input.pausedMs, 300 * 50);
  EXPECT_EQ(TypedText(fake.log), "end");
  EXPECT_EQ(fake.log.back(), "Caption Quipstream");
}

// «Выход», log-off and shut-down end the run where it stands: nothing more
// is typed, and a pick made meanwhile never starts.
TEST_F(LongRunTest, LeavingTheProgramEndsARunAtOnce) {
  struct Case {
    int row;
    bool fromTray;  // else the session ends
    Log firstStep;
  };
  const Case cases[] = {
      {kAdjacentKeys, true, KeyTag(0x09)},
      {kAdjacentKeys, false, KeyTag(0x09)},
      {kKeysAndCharacters, true, Chars("x")},
      {kKeysAndCharacters, false, Chars("x")},
  };
  for (const Case& c : cases) {
    TestProgram p;
    StartAndPick(p, c.row);
    p.fake.input.onProcessMessages = [&] {
      p.fake.menus.nextChoice = 0;
      p.app.WMHotKey(1);
      if (c.fromTray) {
        p.fake.tray.nextChoice = TrayCommand::Exit;
        p.app.IconTrayMouseDown(MouseButton::Right, {1, 1});
      } else if (p.app.QueryEndSession()) {
        p.app.EndSession();
      }
    };
    p.app.OnTimer(TimerId::Typing);
    const Log ending = c.fromTray ? Log{"TrayMenu 1,1", "Close"} : Log{"Unregister 1"};
    EXPECT_EQ(p.fake.log, Join({{"Timer3 off", "Foreground 0x500"},
                                c.firstStep,
                                {"Foreground 0x100", "Menu 300,200", "Foreground 0x500"},
                                ending}))
        << "row " << c.row << (c.fromTray ? " tray" : " session");
    EXPECT_FALSE(p.fake.timers.IsEnabled(TimerId::Typing));
  }
}

// The settings window opened from the tray during a run: the run's keys
// would press its buttons, so the run ends, says so, and the pick made
// meanwhile is dropped.
TEST_F(LongRunTest, TheSettingsWindowEndsARun) {
  StartAndPick(*this, kKeysAndCharacters);
  bool once = false;
  fake.input.onProcessMessages = [&] {
    if (std::exchange(once, true)) return;
    fake.menus.nextChoice = 0;
    app.WMHotKey(1);  // queued behind the run
    fake.tray.nextChoice = TrayCommand::Settings;
    app.IconTrayMouseDown(MouseButton::Right, {1, 1});
  };
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(TypedText(fake.log), "x");
  EXPECT_TRUE(fake.window.visible);
  EXPECT_EQ(fake.window.caption, "Quipstream");
  EXPECT_TRUE(Logged("Balloon Вы перешли в другое окно, вставка прервана"));
  EXPECT_FALSE(fake.timers.IsEnabled(TimerId::Typing));

  fake.log.clear();
  app.BitBtn2Click();  // «Отменить»: back to the tray, nothing waits to be typed
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(TypedText(fake.log), "");
}

TEST_F(LongRunTest, ATargetWindowThatClosesEndsTheRunWithABalloon) {
  StartAndPick(*this, kAdjacentKeys);
  fake.input.onProcessMessages = [&] { fake.input.closed = {0x500, 0x501}; };
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500"},
                            KeyTag(0x09),
                            {"Caption Quipstream", "Balloon Окно закрылось, вставка прервана"}}));
}

TEST_F(LongRunTest, GoingOverToAnotherProgramEndsTheRunWithABalloon) {
  StartAndPick(*this, kAdjacentKeys);
  fake.input.otherInFront = {false};  // the first key tag goes; then the user switches
  fake.input.otherInFrontAfter = true;
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500"},
                            KeyTag(0x09),
                            InFrontWaitInVain(),
                            {"Caption Quipstream", "Balloon Вы перешли в другое окно, вставка прервана"}}));
}

}  // namespace
}  // namespace qs::test
