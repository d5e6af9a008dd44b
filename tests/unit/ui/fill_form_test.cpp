// The form window's logic over a fake window: what each input starts with,
// when the «м / ж» choice shows, the values Enter gives back and what the
// session remembers of them.
#include "ui/fill_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_fill_form_view.h"
#include "expansion/stored_text.h"
#include "model/cp1251.h"

namespace qs::test {
namespace {

std::string S(const char* utf8) { return Utf8ToCp1251(utf8); }

FormField Text(const char* name, const char* defaultValue = "") {
  return {S(name), S(defaultValue), {}, false};
}
FormField Choice(const char* name, std::vector<std::string> choices, const char* defaultValue = "") {
  for (std::string& c : choices) c = S(c.c_str());
  return {S(name), S(defaultValue), std::move(choices), false};
}
FormField Person(const char* name) { return {S(name), "", {}, true}; }

class FillFormTest : public ::testing::Test {
 protected:
  FillFormTest() { view.logic = &form; }

  std::optional<FieldValues> Run(const std::vector<FormField>& fields,
                                 const char* menuText = "Письмо") {
    return form.Run(S(menuText), fields, {300, 200});
  }

  FakeFillFormView view;
  FieldMemory memory;
  FillForm form{view, memory};
};

TEST_F(FillFormTest, BuildsOneInputPerFieldWithShownTexts) {
  view.whileOpen = [&] { view.PressEsc(); };
  Run({Text("ФИО"), Choice("Должность", {"инженер", "техник [U+2713]"}), Person("Кому [U+1F600]")},
      "Письмо [U+2713]");
  EXPECT_EQ(view.title, "Письмо ✓");
  const std::vector<FormInput> expected{{"ФИО", {}, false},
                                        {"Должность", {"инженер", "техник ✓"}, false},
                                        {"Кому 😀", {}, true}};
  ASSERT_EQ(view.inputs.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(view.inputs[i].made, expected[i]) << i;
  EXPECT_EQ(view.focus, "input 0");
  EXPECT_TRUE(view.focusedTextSelected);
  EXPECT_EQ(view.shownAt, (ScreenPoint{300, 200}));
}

// What each input starts with: the value last confirmed for its name in
// this session, else its default; a list's item only when it is one of
// its choices, else the default item, else the first.
TEST_F(FillFormTest, InputsStartWithTheLastValueElseTheDefault) {
  struct Case {
    const char* name;
    FormField field;
    std::optional<const char*> remembered;
    std::string text;  // as shown
  };
  const Case cases[] = {
      {"empty", Text("Город"), {}, ""},
      {"default", Text("Город", "Москва"), {}, "Москва"},
      {"default shown", Text("Город", "Йошкар-Ола [U+2713]"), {}, "Йошкар-Ола ✓"},
      {"remembered over default", Text("Город", "Москва"), "Тверь", "Тверь"},
      {"remembered empty over default", Text("Город", "Москва"), "", ""},
      {"remembered shown", Text("Город"), "[U+1F600]", "😀"},
      {"first item", Choice("Роль", {"а", "б", "в"}), {}, "а"},
      {"default item", Choice("Роль", {"а", "б", "в"}, "в"), {}, "в"},
      {"remembered item", Choice("Роль", {"а", "б", "в"}, "в"), "б", "б"},
      {"remembered item gone", Choice("Роль", {"а", "б", "в"}, "в"), "г", "в"},
      {"remembered item gone, no default", Choice("Роль", {"а", "б"}), "г", "а"},
  };
  for (const Case& c : cases) {
    FieldMemory session;
    if (c.remembered) session.Remember({{c.field.name, {S(*c.remembered), std::nullopt}}});
    FakeFillFormView fresh;
    FillForm logic{fresh, session};
    fresh.logic = &logic;
    fresh.whileOpen = [&] { fresh.PressEsc(); };
    logic.Run(S("Письмо"), {c.field}, {});
    EXPECT_EQ(fresh.Text(0), c.text) << c.name;
  }
}

TEST_F(FillFormTest, EnterGivesEveryValueInStoredFormAndRemembersThem) {
  view.whileOpen = [&] {
    view.Type(0, "Пётр 😀");
    view.Type(2, "a[✓");  // a "[" before a tag is kept as typed
    view.Pick(1, 1);
    view.PressEnter();
  };
  const auto values = Run({Text("ФИО"), Choice("Должность", {"инженер", "техник [U+2713]"}),
                           Text("Ссылка", "http://")});
  ASSERT_TRUE(values);
  const FieldValues expected{{S("ФИО"), {S("Пётр [U+1F600]"), std::nullopt}},
                             {S("Должность"), {S("техник [U+2713]"), std::nullopt}},
                             {S("Ссылка"), {"a[U+005B][U+2713]", std::nullopt}}};
  EXPECT_EQ(*values, expected);
  EXPECT_FALSE(view.open);
  for (const auto& [name, value] : expected) EXPECT_EQ(memory.Last(name), value) << name;
}

// Esc, «Отмена» and the close button all cancel: no values, nothing
// remembered, and a late Enter changes nothing.
TEST_F(FillFormTest, CancelGivesNoValuesAndRemembersNothing) {
  view.whileOpen = [&] {
    view.Type(0, "Тверь");
    view.PressEsc();
    view.PressEnter();
  };
  EXPECT_EQ(Run({Text("Город", "Москва")}), std::nullopt);
  EXPECT_FALSE(view.open);
  EXPECT_TRUE(memory.empty());
}

TEST_F(FillFormTest, NoFieldsNeedNoWindow) {
  EXPECT_EQ(Run({}), FieldValues{});
  EXPECT_EQ(view.built, 0);
  EXPECT_EQ(view.shown, 0);
}

// The choice shows under the field while its value does not tell the
// gender, re-checked as the user types or, in a list, picks.
TEST_F(FillFormTest, GenderChoiceShowsOnlyWhileTheValueDoesNotTellIt) {
  struct Case {
    const char* value;
    bool shown;
  };
  const Case cases[] = {
      {"", true},
      {"Иванов Пётр Сергеевич", false},  // the patronymic
      {"Иванова Анна Сергеевна", false},
      {"Алиев Рашид оглы", false},
      {"Алиева Лейла кызы", false},
      {"Анна", false},                   // the first name
      {"Смирнова Ким", false},           // the surname's ending
      {"Ким", true},
      {"Ким Саша", true},
      {"Ким 😀", true},
  };
  FormField listed{S("Адресат"), "", {}, true};
  for (const Case& c : cases) listed.choices.push_back(StoredFromUtf8(c.value));
  view.whileOpen = [&] {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      view.Type(0, cases[i].value);
      EXPECT_EQ(view.inputs[0].genderShown, cases[i].shown) << cases[i].value;
      view.Pick(1, i);
      EXPECT_EQ(view.inputs[1].genderShown, cases[i].shown) << "picked: " << cases[i].value;
    }
    view.PressEsc();
  };
  Run({Person("ФИО"), listed});
}

// Shown at the start too, from the value the input starts with.
TEST_F(FillFormTest, GenderChoiceShowsFromTheStart) {
  memory.Remember({{S("Кому"), {S("Иванов Иван"), std::nullopt}}});
  view.whileOpen = [&] {
    EXPECT_TRUE(view.inputs[0].genderShown) << "empty";
    EXPECT_FALSE(view.inputs[1].genderShown) << "remembered, tells";
    view.PressEsc();
  };
  Run({Person("ФИО"), Person("Кому")});
}

// Neither is chosen for the user: Enter without a choice types nothing and
// takes the focus to the choice; the one chosen goes with the value, and
// comes back with the same value next time.
TEST_F(FillFormTest, EnterWaitsForTheGenderTheValueDoesNotTell) {
  view.whileOpen = [&] {
    view.Type(0, "Иванов Иван");
    view.Type(1, "Ким");
    EXPECT_EQ(view.inputs[1].gender, std::nullopt);
    view.PressEnter();
    EXPECT_TRUE(view.open);
    EXPECT_EQ(view.focus, "gender 1");
    EXPECT_TRUE(memory.empty());
    view.ClickGender(1, Gender::Female);
    view.PressEnter();
  };
  const FieldValues expected{{S("Кому"), {S("Иванов Иван"), std::nullopt}},
                             {S("ФИО"), {S("Ким"), Gender::Female}}};
  EXPECT_EQ(Run({Person("Кому"), Person("ФИО")}), expected);

  view.whileOpen = [&] {
    EXPECT_FALSE(view.inputs[0].genderShown);
    EXPECT_TRUE(view.inputs[1].genderShown);
    EXPECT_EQ(view.inputs[1].gender, Gender::Female);
    view.PressEnter();
  };
  EXPECT_EQ(Run({Person("Кому"), Person("ФИО")}), expected);
}

// A gender chosen while the value did not tell is dropped once it does:
// the value's own gender wins.
TEST_F(FillFormTest, HiddenGenderChoiceGivesNoGender) {
  view.whileOpen = [&] {
    view.Type(0, "Ким");
    view.ClickGender(0, Gender::Male);
    view.Type(0, "Ким Анна");
    EXPECT_FALSE(view.inputs[0].genderShown);
    view.PressEnter();
  };
  const FieldValues expected{{S("ФИО"), {S("Ким Анна"), std::nullopt}}};
  EXPECT_EQ(Run({Person("ФИО")}), expected);
}

}  // namespace
}  // namespace qs::test
