// Picks whose text asks for values: the form before the run, what it
// types, what Esc leaves, and the queue behind an open form.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "fake_forms.h"
#include "fakes/typing_log.h"
#include "main_window_fixture.h"

namespace qs::test {
namespace {

using Log = std::vector<std::string>;

std::string S(const char* utf8) { return Utf8ToCp1251(utf8); }

EventLog Press(std::uint8_t vk) {
  const std::string key = "Key " + Hex(vk) + " scan 0x00 flags ";
  return {key + "0", key + "2"};
}

bool HasKey(const EventLog& log, std::uint8_t vk) {
  const std::string prefix = "Key " + Hex(vk) + " ";
  return std::any_of(log.begin(), log.end(),
                     [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

enum Row : int { kFirst, kLetter, kSignature, kReply, kGreeting, kAddress, kPlain };

EntryModel FormModel() {
  EntryModel m;
  const std::string none(NoGroupName());
  m.AppendEntry("One", "first text", none);
  m.AppendEntry(S("Письмо"), S("  Дорогой [Поле:Имя], [Поле:Город=Москва] ждёт. [Поле:Имя]!\r\n"),
                none);
  m.AppendEntry(S("Подпись"), S("  С уважением, [Поле:Автор]  "), none);
  m.AppendEntry(S("Ответ"), S("Привет[TAB][Запись:Подпись]"), none);
  m.AppendEntry(S("Обращение"), S("[Род:ФИО|Уважаемый|Уважаемая] [Поле:ФИО|дательный]"), none);
  m.AppendEntry(S("Адрес"), S("Город [Поле:Город]"), none, "adr");
  m.AppendEntry("Plain", "a [b] c [", none);
  m.options().hotkey = 0xC04B;
  return m;
}

class FormTest : public ::testing::Test, protected TestProgram {
 protected:
  void SetUp() override {
    WriteSettings(FormModel());
    Start();
    fake.log.clear();
  }

  void PickFromTheMenu(int row) {
    fake.menus.nextChoice = row;
    app.WMHotKey(1);
  }

  FakeFillFormView& view = forms.view;
};

// The user fills the form (inputs by position, UTF-8) and presses Enter;
// the filled text is armed as any pick and typed exactly.
TEST_F(FormTest, AConfirmedFormTypesTheFilledText) {
  struct Case {
    const char* name;
    int row;
    std::vector<std::pair<std::size_t, const char*>> typed;
    const char* formLine;
    EventLog run;  // what Timer3 types, after "Timer3 off", "Foreground 0x500"
  };
  const Case cases[] = {
      {"two fields, one of them twice, a default kept",
       kLetter,
       {{0, "Анна"}},
       "Form Письмо at 300,200: Имя Город",
       Chars(S("Дорогой Анна, Москва ждёт. Анна!"))},
      {"a value holding a tag is typed as written",
       kLetter,
       {{0, "[TAB]"}, {1, "😀 ["}},
       "Form Письмо at 300,200: Имя Город",
       Join({Chars(S("Дорогой [TAB], ")), Units(u"\U0001F600"), Chars(S(" [ ждёт. [TAB]!"))})},
      {"a nested entry's field, the nested entry trimmed",
       kReply,
       {{0, "Иванов"}},
       "Form Ответ at 300,200: Автор",
       Join({Chars(S("Привет")), KeyTag(0x09), Chars(S("С уважением, Иванов"))})},
      {"a declined name and the word for a woman",
       kGreeting,
       {{0, "Петрова Анна Сергеевна"}},
       "Form Обращение at 300,200: ФИО",
       Chars(S("Уважаемая Петровой Анне Сергеевне"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram p;
    FakeFillFormView& v = p.forms.view;
    p.WriteSettings(FormModel());
    p.Start();
    p.fake.log.clear();
    v.whileOpen = [&] {
      for (const auto& [input, text] : c.typed) v.Type(input, text);
      v.PressEnter();
    };
    p.fake.menus.nextChoice = c.row;
    p.app.WMHotKey(1);
    ASSERT_EQ(p.fake.log.size(), 6u);
    EXPECT_EQ(Log(p.fake.log.begin(), p.fake.log.begin() + 3),
              (Log{"Foreground 0x100", "Menu 300,200", c.formLine}));
    EXPECT_EQ(Log(p.fake.log.begin() + 4, p.fake.log.end()), (Log{"Foreground 0x500", "Timer3 on"}));
    p.fake.log.clear();
    p.app.OnTimer(TimerId::Typing);
    EXPECT_EQ(p.fake.log, Join({{"Timer3 off", "Foreground 0x500"}, c.run, {"Caption Quipstream"}}));
  }
}

// Esc types nothing: no run is armed, and the target comes back.
TEST_F(FormTest, EscTypesNothingAndBringsTheTargetBack) {
  view.whileOpen = [&] {
    view.Type(0, "Анна");
    view.PressEsc();
  };
  PickFromTheMenu(kLetter);
  EXPECT_EQ(fake.log,
            (Log{"Foreground 0x100", "Menu 300,200", "Form Письмо at 300,200: Имя Город",
                 "Foreground 0x500"}));
  EXPECT_FALSE(fake.timers.IsEnabled(TimerId::Typing));
  EXPECT_EQ(fake.window.caption, "Quipstream");

  // Nothing waits behind it, and the next pick goes on as usual.
  fake.log.clear();
  PickFromTheMenu(kFirst);
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(TypedText(fake.log), "first text");
}

// A form opens at the pointer of the pick; its inputs start with the
// values last given, and those stay in memory only.
TEST_F(FormTest, TheNextFormStartsWithTheLastValuesKeptInMemoryOnly) {
  const std::string settings = fake.files.files.at(SettingsFile());
  view.whileOpen = [&] {
    view.Type(0, "Анна");
    view.Type(1, "Тула");
    view.PressEnter();
  };
  PickFromTheMenu(kLetter);
  app.OnTimer(TimerId::Typing);

  view.whileOpen = [&] {
    ASSERT_EQ(view.inputs.size(), 1u);
    EXPECT_EQ(view.inputs[0].text, "Тула");  // the address's «Город» is the letter's
    view.PressEnter();
  };
  fake.log.clear();
  fake.input.cursor = {40, 50};
  PickFromTheMenu(kAddress);
  EXPECT_EQ(fake.log.at(2), "Form Адрес at 40,50: Город");
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(TypedText(fake.log), S("Город Тула"));
  EXPECT_EQ(fake.files.files.at(SettingsFile()), settings);
  EXPECT_EQ(fake.files.files.size(), 1u);
}

// A text without fields or nested entries is typed as it always was, with
// an unclosed "[" and all.
TEST_F(FormTest, ATextWithoutFieldsOpensNoForm) {
  PickFromTheMenu(kPlain);
  EXPECT_EQ(fake.log, (Log{"Foreground 0x100", "Menu 300,200", "Caption a [b] c [",
                           "Foreground 0x500", "Timer3 on"}));
  EXPECT_EQ(view.shown, 0);
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500"}, Chars("a [b] c ["),
                            {"Caption Quipstream"}}));
}

bool Contains(const EventLog& log, const EventLog& part) {
  return std::search(log.begin(), log.end(), part.begin(), part.end()) != log.end();
}

// While the form is open, a pick waits its turn behind it, whether the
// form types or not, and types into the window the form opened over, not
// into the form; a pick made while a run types opens its form once that
// run is done.
TEST_F(FormTest, APickWaitsBehindAnOpenForm) {
  for (const bool confirmed : {true, false}) {
    SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
    TestProgram p;
    FakeFillFormView& v = p.forms.view;
    p.WriteSettings(FormModel());
    p.Start();
    p.fake.log.clear();
    v.whileOpen = [&] {
      v.Type(0, "Ив");
      p.fake.input.foreground = 0x900;  // the form
      p.fake.menus.nextChoice = kFirst;
      p.app.WMHotKey(1);
      EXPECT_FALSE(p.fake.timers.IsEnabled(TimerId::Typing));
      EXPECT_EQ(p.app.target().window, 0x500u);
      if (confirmed) {
        v.PressEnter();
      } else {
        v.PressEsc();
      }
    };
    p.fake.menus.nextChoice = kSignature;
    p.app.WMHotKey(1);
    p.app.OnTimer(TimerId::Typing);
    if (confirmed) {
      EXPECT_EQ(TypedText(p.fake.log), S("С уважением, Ив"));
      ASSERT_TRUE(p.fake.timers.IsEnabled(TimerId::Typing));
      p.fake.log.clear();
      p.app.OnTimer(TimerId::Typing);
    }
    EXPECT_TRUE(Contains(p.fake.log, Chars("first text", 0x501)));
    EXPECT_FALSE(p.fake.timers.IsEnabled(TimerId::Typing));
  }

  // Picked while "One" types: the form opens after it.
  PickFromTheMenu(kFirst);
  fake.input.onProcessMessages = [&] {
    fake.input.onProcessMessages = nullptr;
    PickFromTheMenu(kSignature);
  };
  view.whileOpen = [&] {
    EXPECT_EQ(TypedText(fake.log), "first text");
    view.Type(0, "Ив");
    view.PressEnter();
  };
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(view.shown, 1);
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(TypedText(fake.log), S("С уважением, Ив"));
}

// The settings window opened from the tray while the form is open: its
// values are dropped with whatever waited.
TEST_F(FormTest, TheSettingsWindowOpenedMeanwhileDropsTheForm) {
  view.whileOpen = [&] {
    PickFromTheMenu(kFirst);
    fake.tray.nextChoice = TrayCommand::Settings;
    app.IconTrayMouseDown(MouseButton::Right, {1, 1});
    view.Type(0, "Анна");
    view.PressEnter();
  };
  PickFromTheMenu(kLetter);
  EXPECT_FALSE(fake.timers.IsEnabled(TimerId::Typing));
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(TypedText(fake.log), "");
  EXPECT_TRUE(fake.tray.balloons.empty());
}

// An abbreviation whose text has fields: the form at the pointer, titled
// with its entry's menu text; then the erase, the text, the ending key.
// Esc leaves what the user typed, ending key included.
TEST_F(FormTest, AnAbbreviationAsksItsFieldsFirst) {
  FakeKeyboardHook& hook = fake.keyboardHook;
  fake.input.cursor = {40, 50};
  view.whileOpen = [&] {
    view.Type(0, "Тула");
    view.PressEnter();
  };
  EXPECT_TRUE(hook.Type(U"adr "));
  fake.log.clear();
  hook.DeliverPosted();
  EXPECT_EQ(fake.log, (Log{"Form Адрес at 40,50: Город", "Caption Город Тула", "Foreground 0x500",
                           "Timer3 on"}));
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500"}, Press(0x08), Press(0x08),
                            Press(0x08), Chars(S("Город Тула")), Press(0x20),
                            {"Caption Quipstream"}}));

  view.whileOpen = [&] { view.PressEsc(); };
  hook.passed.clear();
  EXPECT_TRUE(hook.Type(U"adr\t"));
  fake.log.clear();
  hook.DeliverPosted();
  EXPECT_EQ(fake.log, (Log{"Form Адрес at 40,50: Город", "Foreground 0x500", "Timer3 on"}));
  fake.log.clear();
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.log, Join({{"Timer3 off", "Foreground 0x500"}, Press(0x09),
                            {"Caption Quipstream"}}));
  EXPECT_FALSE(fake.timers.IsEnabled(TimerId::Typing));

  // The abbreviations expand again afterwards.
  view.whileOpen = [&] { view.PressEnter(); };
  EXPECT_TRUE(hook.Type(U"adr "));
}

// Keys the user typed after the ending key, before the form could open,
// stand after the abbreviation by now: it is not expanded, and the ending
// key and those keys reach the field in the order typed.
TEST_F(FormTest, KeysTypedBeforeTheFormLeaveTheAbbreviationAsTyped) {
  FakeKeyboardHook& hook = fake.keyboardHook;
  EXPECT_TRUE(hook.Type(U"adr "));
  EXPECT_TRUE(hook.Type(U"x"));  // held by the hook
  fake.log.clear();
  hook.DeliverPosted();
  EXPECT_EQ(view.shown, 0);
  EXPECT_EQ(fake.log, Join({Press(0x20), {"Input 2"}, UnicodeKeys(u"x"), {"Caption Quipstream"}}));
  EXPECT_FALSE(HasKey(fake.log, 0x08));
}

}  // namespace
}  // namespace qs::test
