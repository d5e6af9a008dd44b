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

// Typed while a pick is armed or typing, it waits its turn like a pick.
TEST_F(AbbreviationTest, AnAbbreviationWaitsForTheRunInProgress) {
  WriteSettings(WithAbbreviations());
  Start();
  fake.menus.nextChoice = 2;  // "Three": "third"
  app.WMHotKey(1);
  hook.Type(U"adr ");
  hook.DeliverPosted();
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500"},
                            Chars("third"),
                            {"Caption Quipstream", "Caption Street 1", "Foreground 0x500",
                             "Timer3 on"}}));
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500"},
                            Press(0x08), Press(0x08), Press(0x08),
                            Chars("Street 1"),
                            Press(0x20),
                            {"Caption Quipstream"}}));
}

}  // namespace
}  // namespace qs::test
