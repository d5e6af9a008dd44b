// Typed abbreviations in the program: the hook's lifetime, and the road
// from the ending key to the typed text.
#include "main_window_fixture.h"

#include "fakes/typing_log.h"

namespace qs::test {
namespace {

EventLog Press(std::uint8_t vk) {
  const std::string key = "Key " + Hex(vk) + " scan 0x00 flags ";
  return {key + "0", key + "2"};
}

class AbbreviationTest : public MainWindowTest {
 protected:
  static EntryModel WithAbbreviations() {
    EntryModel m = SampleModel();
    m.AppendEntry("Address", "  Street 1\r\n", std::string(NoGroupName()), "adr");
    return m;
  }

  FakeKeyboardHook& hook = fake.keyboardHook;
};

// Only while some entry has an abbreviation and the settings window is
// closed: no key of the user passes through the program otherwise.
TEST_F(AbbreviationTest, TheHookIsThereWhileTheSettingsWindowIsClosed) {
  WriteSettings(SampleModel());
  Start();
  EXPECT_FALSE(hook.installed);

  WriteSettings(WithAbbreviations());
  app.BitBtn2Click();
  EXPECT_TRUE(hook.installed);
  app.N2Click();  // "Настройки"
  EXPECT_FALSE(hook.installed);
  app.BitBtn2Click();  // the window closes through the reload
  EXPECT_TRUE(hook.installed);
  app.IconTrayDblClick();
  EXPECT_FALSE(hook.installed);
  app.BitBtn2Click();
  app.N1Click();  // "Выход"
  app.FormCloseQuery();
  app.FormClose();
  EXPECT_FALSE(hook.installed);
}

// The ending key is kept from the window; the posted message types at once
// (the window is in front already): the erase, the trimmed text, the key.
TEST_F(AbbreviationTest, AnAbbreviationIsReplacedByItsText) {
  WriteSettings(WithAbbreviations());
  Start();
  fake.log.clear();
  EXPECT_TRUE(hook.Type(U"adr "));
  EXPECT_EQ(hook.passed, U"adr");
  EXPECT_EQ(fake.log, EventLog{"HookPost"});
  fake.log.clear();
  hook.DeliverPosted();
  EXPECT_EQ(fake.log, Join({Press(0x08), Press(0x08), Press(0x08), Chars("Street 1"), Press(0x20),
                            {"Caption Quipstream"}}));
  EXPECT_FALSE(fake.timers.IsEnabled(TimerId::Typing));
}

bool HasBackspace(const EventLog& log) {
  return std::find(log.begin(), log.end(), Press(0x08)[0]) != log.end();
}

// While a run is armed, typing or waiting its turn, no abbreviation is
// matched: its erase would go out later, wherever the run had left the
// caret. The ending key reaches the window as typed; once the runs are
// done, abbreviations expand again.
TEST_F(AbbreviationTest, NothingIsMatchedWhileARunIsUnderWay) {
  enum class Stage { Armed, Typing, ArmedFromTheQueue };
  const std::pair<const char*, Stage> cases[] = {{"armed", Stage::Armed},
                                                 {"typing", Stage::Typing},
                                                 {"the next pick, armed after a run",
                                                  Stage::ArmedFromTheQueue}};
  for (const auto& [name, stage] : cases) {
    SCOPED_TRACE(name);
    TestProgram p;
    p.WriteSettings(WithAbbreviations());
    p.Start();
    FakeKeyboardHook& h = p.fake.keyboardHook;
    bool kept = true;
    auto typeAbbreviation = [&] {
      h.passed.clear();
      kept = h.Type(U"adr ");
    };
    p.fake.menus.nextChoice = 2;  // "Three": "third"
    p.app.WMHotKey(1);
    switch (stage) {
      case Stage::Armed: typeAbbreviation(); break;
      case Stage::Typing: p.fake.input.onProcessMessages = typeAbbreviation; break;
      case Stage::ArmedFromTheQueue:
        p.fake.input.onProcessMessages = [&] {
          p.fake.menus.nextChoice = 0;
          p.app.WMHotKey(1);
        };
        break;
    }
    p.fake.log.clear();
    p.app.OnTimer(TimerId::Typing);
    if (stage == Stage::ArmedFromTheQueue) {
      ASSERT_TRUE(p.fake.timers.IsEnabled(TimerId::Typing));
      typeAbbreviation();
      p.app.OnTimer(TimerId::Typing);
    }
    EXPECT_FALSE(kept);
    EXPECT_EQ(h.passed, U"adr ");
    EXPECT_EQ(h.posted, 0);
    h.DeliverPosted();
    EXPECT_FALSE(HasBackspace(p.fake.log));

    p.fake.log.clear();
    EXPECT_TRUE(h.Type(U"adr "));
    h.DeliverPosted();
    EXPECT_TRUE(HasBackspace(p.fake.log));
  }
}

// Found just before a run got under way (the hook's message still on its
// way), it is dropped rather than typed after the run: its erase would
// take the end of the run's text. While nothing has been typed yet, its
// ending key, kept by the hook, goes to the window at once.
TEST_F(AbbreviationTest, AnAbbreviationFoundBeforeARunIsDroppedNotTypedAfterIt) {
  enum class Then { RunTypes, SettingsWindowOpens };
  const std::pair<const char*, Then> cases[] = {{"the run types", Then::RunTypes},
                                                {"the settings window opens", Then::SettingsWindowOpens}};
  for (const auto& [name, then] : cases) {
    SCOPED_TRACE(name);
    TestProgram p;
    p.WriteSettings(WithAbbreviations());
    p.Start();
    FakeKeyboardHook& h = p.fake.keyboardHook;
    EXPECT_TRUE(h.Type(U"adr "));
    p.fake.menus.nextChoice = 2;  // "Three": "third"
    p.app.WMHotKey(1);
    p.fake.log.clear();
    h.DeliverPosted();
    EXPECT_EQ(p.fake.log, Press(0x20));
    if (then == Then::RunTypes) {
      p.app.OnTimer(TimerId::Typing);
      EXPECT_EQ(p.fake.log, Join({Press(0x20), {"Timer3 off", "Foreground 0x500"}, Chars("third"),
                                  {"Caption Quipstream"}}));
    } else {
      p.app.N2Click();
      EXPECT_TRUE(p.fake.tray.balloons.empty());  // nothing was lost
    }
    EXPECT_FALSE(p.fake.timers.IsEnabled(TimerId::Typing));
    p.app.OnTimer(TimerId::Typing);
    EXPECT_FALSE(HasBackspace(p.fake.log));
  }

  // Delivered while a run types: the text goes on, nothing is erased
  // afterwards; the ending key has no place left to go.
  WriteSettings(WithAbbreviations());
  Start();
  EXPECT_TRUE(hook.Type(U"adr "));
  fake.menus.nextChoice = 2;
  app.WMHotKey(1);
  fake.input.onProcessMessages = [&] { hook.DeliverPosted(); };
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500"}, Chars("third"),
                            {"Caption Quipstream"}}));
  EXPECT_FALSE(fake.timers.IsEnabled(TimerId::Typing));
}

// Keys typed after the ending key, before the posted message is handled,
// are held by the hook and follow the ending key, in order, into the same
// window; a match dropped for a run already armed still gives them back.
TEST_F(AbbreviationTest, KeysTypedBeforeTheExpansionFollowItsEndingKey) {
  const EventLog heldX{"Input 2", "Unicode 0x78 down", "Unicode 0x78 up"};
  WriteSettings(WithAbbreviations());
  Start();
  EXPECT_TRUE(hook.Type(U"adr "));
  EXPECT_TRUE(hook.Type(U"x"));
  EXPECT_EQ(hook.passed, U"adr");
  fake.log.clear();
  hook.DeliverPosted();
  EXPECT_EQ(fake.log, Join({Press(0x08), Press(0x08), Press(0x08), Chars("Street 1"), Press(0x20),
                            heldX, {"Caption Quipstream"}}));
  EXPECT_FALSE(hook.Type(U"y"));  // the hold is over

  EXPECT_TRUE(hook.Type(U" adr "));
  EXPECT_TRUE(hook.Type(U"x"));
  fake.menus.nextChoice = 2;  // "Three": "third", armed
  app.WMHotKey(1);
  fake.log.clear();
  hook.DeliverPosted();
  EXPECT_EQ(fake.log, Join({Press(0x20), heldX}));
  EXPECT_FALSE(hook.Type(U"y"));
}


// Paused from the tray menu: the hook goes, the icon is greyed and its hint
// says so under the title, while the hotkey still opens the menu. A reload
// and the settings window keep the pause; resumed, all is as before.
TEST_F(AbbreviationTest, PausedFromTheTrayNothingExpandsUntilResumed) {
  WriteSettings(WithAbbreviations());
  Start();
  const std::string hint = fake.tray.hint;
  ASSERT_EQ(Cp1251ToUtf8(hint), "Quipstream\r\n[основных записей: 4]");
  const auto tray = [&](TrayCommand choice) {
    fake.tray.nextChoice = choice;
    app.IconTrayMouseDown(MouseButton::Right, {1, 1});
  };

  fake.log.clear();
  tray(TrayCommand::PauseAbbreviations);
  EXPECT_EQ(fake.log, (EventLog{"TrayMenu 1,1", "Hook off", "TrayGreyed",
                                "Hint Quipstream\r\nсокращения приостановлены\r\n"
                                "[основных записей: 4]"}));
  EXPECT_TRUE(app.abbreviationsPaused());
  EXPECT_FALSE(hook.Type(U"adr "));
  EXPECT_EQ(hook.passed, U"adr ");

  fake.menus.nextChoice = 0;  // "One": "first text"
  fake.log.clear();
  app.WMHotKey(1);
  ASSERT_TRUE(fake.timers.IsEnabled(TimerId::Typing));
  app.OnTimer(TimerId::Typing);
  const EventLog typed = Chars("first text");
  EXPECT_NE(std::search(fake.log.begin(), fake.log.end(), typed.begin(), typed.end()),
            fake.log.end());

  app.BitBtn2Click();   // a reload
  app.N2Click();        // the settings window
  app.BitBtn2Click();   // and out of it
  EXPECT_FALSE(hook.installed);
  EXPECT_TRUE(fake.tray.greyed);
  EXPECT_EQ(Cp1251ToUtf8(fake.tray.hint),
            "Quipstream\r\nсокращения приостановлены\r\n[основных записей: 4]");

  fake.log.clear();
  tray(TrayCommand::ResumeAbbreviations);
  EXPECT_EQ(fake.log, (EventLog{"TrayMenu 1,1 Resume", "Hook on", "TrayColoured",
                                "Hint Quipstream\r\n[основных записей: 4]"}));
  EXPECT_FALSE(app.abbreviationsPaused());
  EXPECT_EQ(fake.tray.hint, hint);
  EXPECT_TRUE(hook.Type(U"adr "));
}

// Resumed while the settings window is open, the hook waits for the window
// to close; paused while it is open, its closing does not bring the hook.
TEST_F(AbbreviationTest, ThePauseChangedInTheSettingsWindowTakesHoldAsItCloses) {
  WriteSettings(WithAbbreviations());
  Start();
  app.PauseAbbreviationsClicked();
  app.N2Click();
  app.ResumeAbbreviationsClicked();
  EXPECT_FALSE(hook.installed);
  app.BitBtn2Click();
  EXPECT_TRUE(hook.installed);

  app.N2Click();
  app.PauseAbbreviationsClicked();
  app.BitBtn2Click();
  EXPECT_FALSE(hook.installed);
}

// The pause's line stands right under the title, whatever the hint holds
// then, and a change of the counts while paused keeps it.
TEST_F(AbbreviationTest, ThePausedHintKeepsItsLineUnderTheTitle) {
  WriteSettings(SampleModel(/*monitor=*/true));
  Start();
  app.PauseAbbreviationsClicked();  // nothing captured yet: the hint is the title alone
  EXPECT_EQ(Cp1251ToUtf8(fake.tray.hint), "Quipstream\r\nсокращения приостановлены");
  fake.clipboard.SetText("copied");
  app.Timer4Timer();
  app.Timer4Timer();
  const std::string paused = Cp1251ToUtf8(fake.tray.hint);
  app.ResumeAbbreviationsClicked();
  const std::string shown = Cp1251ToUtf8(fake.tray.hint);
  ASSERT_EQ(shown.rfind("Quipstream\r\n[основных записей: 3]\r\n[буфера обмена: ", 0), 0u)
      << shown;
  EXPECT_EQ(paused, "Quipstream\r\nсокращения приостановлены\r\n" +
                        shown.substr(std::string("Quipstream\r\n").size()));
}

}  // namespace
}  // namespace qs::test
