// The search window in the program: its hotkey, its index, and the road from
// a pick to the typing run.
#include <gtest/gtest.h>

#include <functional>

#include "fakes/fake_search_view.h"
#include "fakes/typing_log.h"
#include "main_window_fixture.h"
#include "ui/search_window.h"

namespace qs::test {
namespace {

using Log = std::vector<std::string>;

constexpr std::uint16_t kCtrlAltF = 0xC046;
constexpr std::uint16_t kCtrlAltK = 0xC04B;

// A program wired as winmain wires it: the search window's pick is the
// snippet menu's SnippetItemClick.
struct SearchProgram : TestProgram {
  SearchProgram() { app.SetSearchWindow(&search); }

  FakeSearchView view{fake.log};
  SearchWindow search{app.model(), app.searchIndex(), view,
                      [this](std::size_t row) { app.SnippetItemClick(static_cast<int>(row)); }};
};

EntryModel SearchModel(std::uint16_t searchHotkey = kCtrlAltF, bool monitor = false) {
  EntryModel m;
  const std::string none(NoGroupName());
  m.AppendEntry(Utf8ToCp1251("Привет"), Utf8ToCp1251("Привет, мир!"), none);
  m.AppendEntry("Hello", "Hello[TAB]world", "G");
  m.AppendEntry(Utf8ToCp1251("Подпись"), Utf8ToCp1251("  С уважением\r\n"), "G");
  m.AppendGroup("G");
  m.options().hotkey = kCtrlAltK;
  m.options().searchHotkey = searchHotkey;
  m.options().monitorClipboard = monitor;
  return m;
}

class SearchTest : public ::testing::Test, protected SearchProgram {
 protected:
  void SetUp() override {
    WriteSettings(SearchModel());
    Start();
    fake.log.clear();
  }
};

TEST(SearchHotkey, RegisteredBesideTheMenusHotkey) {
  struct Case {
    std::uint16_t searchHotkey;
    std::set<std::pair<unsigned, unsigned>> taken;
    Log registrations;  // the hotkey lines of the log
    std::vector<std::string> balloons;
  };
  const Case cases[] = {
      {0, {}, {"Unregister 1", "Register 1 mask 3 vk 0x4B"}, {}},
      {kCtrlAltF, {}, {"Unregister 1", "Register 1 mask 3 vk 0x4B", "Unregister 2",
                       "Register 2 mask 3 vk 0x46"}, {}},
      {0x407A, {}, {"Unregister 1", "Register 1 mask 3 vk 0x4B", "Unregister 2",
                    "Register 2 mask 2 vk 0x7A"}, {}},  // Ctrl+F11, by the value's own key
      // The menu's own combination: the menu keeps it.
      {kCtrlAltK, {}, {"Unregister 1", "Register 1 mask 3 vk 0x4B"}, {}},
      // No modifier: nothing to register.
      {0x0074, {}, {"Unregister 1", "Register 1 mask 3 vk 0x4B"}, {}},
      {kCtrlAltF, {{3, 0x46}},
       {"Unregister 1", "Register 1 mask 3 vk 0x4B", "Unregister 2",
        "Register 2 mask 3 vk 0x46 refused"},
       {"Не удалось назначить горячую клавишу Ctrl+Alt+F: она занята другой программой"}},
  };
  for (const Case& c : cases) {
    SearchProgram p;
    p.fake.hotkey.taken = c.taken;
    p.WriteSettings(SearchModel(c.searchHotkey));
    p.Start();
    Log registrations;
    for (const std::string& line : p.fake.log) {
      if (line.find("egister") != std::string::npos) registrations.push_back(line);
    }
    EXPECT_EQ(registrations, c.registrations) << Hex(c.searchHotkey);
    std::vector<std::string> balloons;
    for (const std::string& text : p.fake.tray.balloons) balloons.push_back(Cp1251ToUtf8(text));
    EXPECT_EQ(balloons, c.balloons) << Hex(c.searchHotkey);
  }
}

TEST_F(SearchTest, UnregisteredWheneverTheMenusHotkeyIs) {
  ASSERT_EQ(fake.hotkey.registered.count(2), 1u);
  app.N2Click();  // the settings window opens
  EXPECT_TRUE(fake.hotkey.registered.empty());
  app.BitBtn2Click();  // and closes
  EXPECT_EQ(fake.hotkey.registered.at(2), std::make_pair(3u, 0x46u));

  // A file that no longer names it takes it away at the next load.
  WriteSettings(SearchModel(0));
  app.BitBtn2Click();
  EXPECT_EQ(fake.hotkey.registered.count(2), 0u);
  EXPECT_TRUE(Logged("Unregister 2"));

  WriteSettings(SearchModel());
  app.BitBtn2Click();
  fake.log.clear();
  app.EndSession();
  EXPECT_EQ(fake.log, (Log{"Unregister 1", "Unregister 2"}));
}

TEST_F(SearchTest, SavingOneCombinationForBothIsRefused) {
  const std::string saved = fake.files.files.at(SettingsFile());
  app.N2Click();
  app.model().options().searchHotkey = kCtrlAltK;
  app.model().AppendEntry("new", "new", std::string(NoGroupName()));
  struct Hook : SettingsViewHook {
    void FocusSearchHotkeyField() override { ++focused; }
    int focused = 0;
  } hook;
  app.SetSettingsView(&hook);
  app.BitBtn1Click();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(fake.dialogs.messages[0]),
            "Горячая клавиша поиска совпадает с горячей клавишей для вызова контекстного меню: "
            "назначьте другую!");
  EXPECT_EQ(hook.focused, 1);
  EXPECT_EQ(fake.files.files.at(SettingsFile()), saved);
  EXPECT_TRUE(fake.window.visible);

  app.model().options().searchHotkey = kCtrlAltF;
  app.BitBtn1Click();
  EXPECT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_NE(fake.files.files.at(SettingsFile()), saved);
  app.SetSettingsView(nullptr);
}

TEST_F(SearchTest, APickGoesDownTheSnippetMenusRoad) {
  app.WMHotKey(2);
  EXPECT_EQ(fake.log, (Log{"SearchShow 300,200 "}));
  EXPECT_EQ(app.target().window, 0x500u);
  EXPECT_EQ(app.target().focus, 0x501u);

  search.QueryChanged("gjlgbcm");  // «подпись» in the wrong layout
  ASSERT_EQ(view.rowCount, 1u);
  fake.log.clear();
  search.PickSelected();
  EXPECT_EQ(fake.log, (Log{"SearchHide", "Caption С уважением", "Foreground 0x500", "Timer3 on"}));
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500"},
                            Chars(Utf8ToCp1251("С уважением"), 0x501),
                            {"Caption Quipstream"}}));
}

TEST_F(SearchTest, APickDuringARunWaitsForItsEnd) {
  app.WMHotKey(2);
  search.QueryChanged("hello");
  search.PickSelected();
  fake.input.onProcessMessages = [&] {
    fake.input.onProcessMessages = nullptr;
    app.WMHotKey(2);
    search.QueryChanged("привет");
    search.PickSelected();
  };
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log,
            Join({{"Timer3 off", "Foreground 0x500"},
                  Chars("H"),
                  {"SearchShow 300,200 hello", "SearchHide"},  // the second pick, queued
                  Chars("ello"),
                  KeyTag(0x09),
                  Chars("world"),
                  {"Caption Quipstream", "Caption Привет, мир!",
                   "Foreground 0x500", "Timer3 on"}}));
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(TypedText(fake.log), Utf8ToCp1251("Привет, мир!"));
}

// Left open over a run, the search window holds it: none of the run's keys
// go into the search field, and once a pick has closed it the run's window
// comes back and the run goes on; the pick waits its turn.
TEST_F(SearchTest, ARunWaitsBehindTheOpenSearchWindow) {
  app.WMHotKey(2);
  search.QueryChanged("hello");
  search.PickSelected();
  int waits = 0;
  std::function<void()> whileOpen = [&] {
    if (++waits < 3) {
      fake.input.onProcessMessages = whileOpen;  // still open at the next wait
      return;
    }
    search.QueryChanged("привет");
    search.PickSelected();
  };
  fake.input.onProcessMessages = [&] {
    app.WMHotKey(2);
    fake.input.onProcessMessages = whileOpen;
  };
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log,
            Join({{"Timer3 off", "Foreground 0x500"},
                  Chars("H"),
                  {"SearchShow 300,200 hello", "Pause 50", "Pause 50", "Pause 50", "SearchHide",
                   "Foreground 0x500"},
                  Chars("ello"),
                  KeyTag(0x09),
                  Chars("world"),
                  {"Caption Quipstream", "Caption Привет, мир!", "Foreground 0x500", "Timer3 on"}}));
}

TEST_F(SearchTest, EscTypesNothing) {
  app.WMHotKey(2);
  search.QueryChanged("hello");
  search.Close();
  EXPECT_EQ(fake.log, (Log{"SearchShow 300,200 ", "SearchHide"}));
  EXPECT_FALSE(fake.timers.IsEnabled(TimerId::Typing));
}

TEST_F(SearchTest, WhileItIsOpenTheTargetStays) {
  app.WMHotKey(2);
  // The search window is now the foreground window.
  fake.input.foreground = 0x700;
  fake.input.threads[0x700] = 99;
  fake.input.focusOfThread[99] = 0x701;
  app.WMHotKey(2);  // nothing: it is open already
  EXPECT_EQ(fake.log, (Log{"SearchShow 300,200 "}));
  fake.menus.nextChoice = 0;
  app.WMHotKey(1);  // the menu's hotkey closes it and opens the menu over the same target
  EXPECT_EQ(fake.log, (Log{"SearchShow 300,200 ", "SearchHide", "Foreground 0x100",
                           "Menu 300,200", "Caption Привет, мир!", "Foreground 0x500",
                           "Timer3 on"}));
  EXPECT_EQ(app.target().focus, 0x501u);
}

TEST(SearchIndexInTheProgram, ACapturedClipboardTextIsFoundByAWordOfIt) {
  SearchProgram p;
  p.WriteSettings(SearchModel(kCtrlAltF, /*monitor=*/true));
  p.Start();
  p.app.WMHotKey(2);
  p.search.QueryChanged("номер");
  EXPECT_EQ(p.view.rowCount, 0u);
  p.fake.clipboard.SetText("Счёт номер 4711 от вторника, оплатить до пятницы");
  p.app.Timer4Timer();  // the clipboard submenu
  p.app.Timer4Timer();  // the history row
  ASSERT_EQ(p.app.model().RowCount(), 4u);
  EXPECT_EQ(p.view.rowCount, 1u);  // the open window shows it at once
  p.search.QueryChanged("пятницы");  // past the 30 characters of its caption
  ASSERT_EQ(p.view.rowCount, 1u);
  EXPECT_EQ(p.search.RowText(0),
            (SearchRowText{"Счёт номер 4711 от вторника, о", "Буфер обмена", ""}));
  p.search.PickSelected();
  p.app.OnTimer(TimerId::Typing);
  EXPECT_EQ(TypedText(p.fake.log), Utf8ToCp1251("Счёт номер 4711 от вторника, оплатить до пятницы"));
}

}  // namespace
}  // namespace qs::test
