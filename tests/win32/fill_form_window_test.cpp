// The form window over its real controls, driven through its own modal
// loop: where the focus starts and where Tab takes it, what Enter, Esc and
// the buttons give back, the «м / ж» choice as the value changes, the
// layout, its place at the pointer and how soon it shows.
#include "ui/win32/fill_form_window.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "platform/win32/handle_types.h"
#include "platform/win32/text_convert.h"
#include "ui/fill_form.h"
#include "ui/win32/layout.h"
#include "win32/png_file.h"
#include "win32/test_environment.h"

namespace qs::win32 {
namespace {

constexpr wchar_t kFormClass[] = L"QuipstreamFillForm";

using Step = std::function<void(HWND form)>;

// Steps run one a tick of a thread timer while the form is shown, so that
// what a step posts goes through the form's own loop before the next one.
struct Script {
  std::vector<Step> steps;
  std::size_t next = 0;
  int idleTicks = 0;
};
Script* g_script = nullptr;

HWND ShownForm() {
  HWND form = ::FindWindowW(kFormClass, nullptr);
  return form && ::IsWindowVisible(form) ? form : nullptr;
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_script) return;
  HWND form = ShownForm();
  if (!form) return;
  if (g_script->next < g_script->steps.size()) {
    Step& step = g_script->steps[g_script->next++];
    step(form);
  } else if (++g_script->idleTicks == 20) {
    ADD_FAILURE() << "the steps are done and the form is still open";
    ::PostMessageW(form, WM_CLOSE, 0, 0);
  }
}

// Runs `show` (which opens the form and returns when it closes) with the
// steps acting on the form.
void WithSteps(std::vector<Step> steps, const std::function<void()>& show) {
  Script script{std::move(steps)};
  g_script = &script;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, OnTick);
  show();
  ::KillTimer(nullptr, timer);
  g_script = nullptr;
  EXPECT_EQ(script.next, script.steps.size()) << "the form closed before every step ran";
}

// A key as the user presses it, to the control with the focus.
void Press(WPARAM key) {
  HWND focus = ::GetFocus();
  ASSERT_NE(focus, nullptr) << "no control has the focus";
  ::PostMessageW(focus, WM_KEYDOWN, key, 1);
  ::PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

// The form's inputs (edits and drop-down lists) and labels, in tab order.
std::vector<HWND> Children(HWND form, const wchar_t* cls) {
  std::vector<HWND> out;
  for (HWND child = ::GetWindow(form, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::lstrcmpiW(ClassOf(child).c_str(), cls) == 0) out.push_back(child);
  }
  return out;
}
std::vector<HWND> Inputs(HWND form) {
  std::vector<HWND> out;
  for (HWND child = ::GetWindow(form, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring cls = ClassOf(child);
    if (::lstrcmpiW(cls.c_str(), L"Edit") == 0 || ::lstrcmpiW(cls.c_str(), WC_COMBOBOXW) == 0) {
      out.push_back(child);
    }
  }
  return out;
}
HWND Control(HWND form, const wchar_t* text) { return ::FindWindowExW(form, nullptr, nullptr, text); }

RECT Bounds(HWND form, HWND control) {
  RECT r{};
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string S(const char* utf8) { return Utf8ToCp1251(utf8); }

// A person whose gender a text agrees with, a list, a text with a default.
std::vector<FormField> LetterFields() {
  return {{S("ФИО получателя"), "", {}, true},
          {S("Должность"), "", {S("инженер"), S("ведущий специалист отдела [U+2713]")}, false},
          {S("Город"), S("Москва"), {}, false}};
}

class FillFormWindowTest : public testing::Test {
 protected:
  FillFormWindowTest() { window.Attach(form); }

  std::optional<FieldValues> Run(std::vector<Step> steps) {
    std::optional<FieldValues> values;
    WithSteps(std::move(steps), [&] { values = form.Run(S("Письмо [U+2713]"), LetterFields(), {60, 60}); });
    return values;
  }

  FieldMemory memory;
  FillFormWindow window{::GetModuleHandleW(nullptr), nullptr};
  FillForm form{window, memory};
};

TEST_F(FillFormWindowTest, OpensFocusedOnTheFirstInputAndTabGoesRound) {
  memory.Remember({{S("ФИО получателя"), {S("Ким"), std::nullopt}}});
  auto expectFocus = [](const wchar_t* what, std::function<HWND(HWND)> control) {
    return [=](HWND form) {
      EXPECT_EQ(::GetFocus(), control(form)) << "expected the focus on " << WideToUtf8(what);
      Press(VK_TAB);
    };
  };
  auto input = [](std::size_t i) { return [=](HWND form) { return Inputs(form).at(i); }; };
  auto named = [](const wchar_t* text) { return [=](HWND form) { return Control(form, text); }; };
  const auto values = Run({
      [](HWND form) {
        EXPECT_EQ(WindowText(form), L"Письмо ✓");
        HWND first = Inputs(form).at(0);
        EXPECT_EQ(::GetFocus(), first);
        EXPECT_EQ(WindowText(first), L"Ким");
        DWORD start = 1, end = 0;
        ::SendMessageW(first, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 3u) << "the remembered value selected";
        Press(VK_TAB);
      },
      // «Ким» does not tell the gender: its choice is in the round.
      expectFocus(L"«м»", named(L"м")),
      expectFocus(L"the list", input(1)),
      expectFocus(L"Город", input(2)),
      expectFocus(L"«Вставить»", named(L"Вставить")),
      expectFocus(L"«Отмена»", named(L"Отмена")),
      [](HWND form) {
        EXPECT_EQ(::GetFocus(), Inputs(form).at(0)) << "back to the first input";
        Press(VK_ESCAPE);
      },
  });
  EXPECT_EQ(values, std::nullopt);
  EXPECT_EQ(memory.Last(S("Город")), std::nullopt) << "Esc remembers nothing";
  EXPECT_FALSE(::IsWindowVisible(window.hwnd()));
}

TEST_F(FillFormWindowTest, EnterGivesTheValuesAsTyped) {
  const auto values = Run({
      [](HWND form) {
        EXPECT_EQ(WindowText(Inputs(form).at(2)), L"Москва") << "the default";
        ::SetWindowTextW(Inputs(form).at(0), L"Ким 😀");
        EXPECT_TRUE(::IsWindowVisible(Control(form, L"ж")));
        ::SendMessageW(Control(form, L"ж"), BM_CLICK, 0, 0);
        ::SetWindowTextW(Inputs(form).at(2), L"Йошкар-Ола");
        ::SetFocus(Inputs(form).at(1));
        Press(VK_DOWN);  // the list's second item
      },
      [](HWND) { Press(VK_RETURN); },
  });
  const FieldValues expected{
      {S("ФИО получателя"), {S("Ким [U+1F600]"), Gender::Female}},
      {S("Должность"), {S("ведущий специалист отдела [U+2713]"), std::nullopt}},
      {S("Город"), {S("Йошкар-Ола"), std::nullopt}}};
  EXPECT_EQ(values, expected);
  EXPECT_EQ(memory.Last(S("Город")), expected.at(S("Город")));
}

// Enter with the gender not chosen takes the focus to the choice; a value
// that tells the gender hides it again, and «Вставить» types.
TEST_F(FillFormWindowTest, TheGenderChoiceFollowsTheValue) {
  const auto values = Run({
      [](HWND form) {
        EXPECT_TRUE(::IsWindowVisible(Control(form, L"м"))) << "an empty name tells nothing";
        EXPECT_TRUE(::IsWindowVisible(Control(form, L"ж")));
        EXPECT_EQ(::SendMessageW(Control(form, L"м"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(::SendMessageW(Control(form, L"ж"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        Press(VK_RETURN);
      },
      [](HWND form) {
        EXPECT_EQ(::GetFocus(), Control(form, L"м"));
        ::SetWindowTextW(Inputs(form).at(0), L"Иванова Анна Сергеевна");
        EXPECT_FALSE(::IsWindowVisible(Control(form, L"м")));
        EXPECT_FALSE(::IsWindowVisible(Control(form, L"ж")));
        ::SendMessageW(Control(form, L"Вставить"), BM_CLICK, 0, 0);
      },
  });
  ASSERT_TRUE(values);
  EXPECT_EQ(values->at(S("ФИО получателя")),
            (FieldValue{S("Иванова Анна Сергеевна"), std::nullopt}));
}

// Labels in one column, inputs in the next, the gender choice between its
// input and the next label, every text whole at the window's font. The
// picture of it is the README's.
TEST_F(FillFormWindowTest, IsLaidOutFromItsTexts) {
  Run({[](HWND form) {
         ::SetWindowTextW(Inputs(form).at(0), L"Ким Саша");
         ::RedrawWindow(form, nullptr, nullptr,
                        RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
       },
       [](HWND form) {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = test::CaptureClientArea(form, width, height);
    ASSERT_FALSE(pixels.empty());
    const std::wstring path = test::KeepPicture(L"win32.fill_form", L"fill-form.png",
                                                test::EncodePng(width, height, pixels));
    std::printf("form window picture: %s\n",
                path.empty() ? "not kept (no QS_E2E_ARTIFACTS)" : WideToUtf8(path).c_str());

    test::ExpectEveryTextWhole(form, "in the form");
    const std::vector<HWND> labels = Children(form, L"Static");
    const std::vector<HWND> inputs = Inputs(form);
    ASSERT_EQ(labels.size(), 3u);
    ASSERT_EQ(inputs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Bounds(form, labels[i]).left, Bounds(form, labels[0]).left) << i;
      EXPECT_EQ(Bounds(form, inputs[i]).left, Bounds(form, inputs[0]).left) << i;
      EXPECT_GT(Bounds(form, inputs[i]).left, Bounds(form, labels[0]).right) << i;
      EXPECT_EQ(Bounds(form, labels[i]).top, Bounds(form, inputs[i]).top) << i;
    }
    const RECT male = Bounds(form, Control(form, L"м"));
    const RECT female = Bounds(form, Control(form, L"ж"));
    EXPECT_GE(male.top, Bounds(form, inputs[0]).bottom);
    EXPECT_LE(male.bottom, Bounds(form, labels[1]).top);
    EXPECT_EQ(male.left, Bounds(form, inputs[0]).left);
    EXPECT_EQ(female.top, male.top);
    Press(VK_ESCAPE);
  }});
}

// A form window of its own for each form, as the main window opens them.
class FillFormWindowsTest : public testing::Test {
 protected:
  std::optional<FieldValues> Ask(std::vector<Step> steps, ScreenPoint at = {60, 60},
                                 std::vector<FormField> fields = LetterFields()) {
    std::optional<FieldValues> values;
    WithSteps(std::move(steps), [&] { values = windows.Ask(S("Письмо"), fields, at, memory); });
    return values;
  }

  FieldMemory memory;
  FillFormWindows windows{::GetModuleHandleW(nullptr), [] { return WindowHandle{0}; }};
};

TEST_F(FillFormWindowsTest, EveryWayToCloseWithoutEnterGivesNothing) {
  const struct {
    const char* name;
    Step close;
  } cases[] = {
      {"Esc", [](HWND) { Press(VK_ESCAPE); }},
      {"«Отмена»", [](HWND form) { ::SendMessageW(Control(form, L"Отмена"), BM_CLICK, 0, 0); }},
      {"the close button", [](HWND form) { ::PostMessageW(form, WM_CLOSE, 0, 0); }},
  };
  for (const auto& c : cases) {
    const auto values = Ask({[](HWND form) { ::SetWindowTextW(Inputs(form).at(2), L"Тверь"); },
                             c.close});
    EXPECT_EQ(values, std::nullopt) << c.name;
    EXPECT_TRUE(memory.empty()) << c.name;
    EXPECT_EQ(ShownForm(), nullptr) << "left open after " << c.name;
  }
}

TEST_F(FillFormWindowsTest, EachFormStartsWithTheValuesConfirmedLast) {
  Ask({[](HWND form) {
    ::SetWindowTextW(Inputs(form).at(2), L"Тверь");
    ::SetWindowTextW(Inputs(form).at(0), L"Петров Иван");
    Press(VK_RETURN);
  }});
  Ask({[](HWND form) {
    EXPECT_EQ(WindowText(Inputs(form).at(0)), L"Петров Иван");
    EXPECT_EQ(WindowText(Inputs(form).at(2)), L"Тверь");
    EXPECT_FALSE(::IsWindowVisible(Control(form, L"м"))) << "«Иван» tells";
    Press(VK_ESCAPE);
  }});
}

TEST_F(FillFormWindowsTest, OpensAtThePointerInsideTheWorkArea) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT work = monitor.rcWork;
  const struct {
    POINT at;
    bool cornerAtPointer;
  } cases[] = {{{work.left + 20, work.top + 30}, true},
               {{work.right - 1, work.bottom - 1}, false},
               {{work.left, work.bottom - 5}, false},
               {{work.right - 5, work.top}, false}};
  for (const auto& c : cases) {
    RECT shown{};
    Ask({[&](HWND form) {
          ::GetWindowRect(form, &shown);
          Press(VK_ESCAPE);
        }},
        {c.at.x, c.at.y});
    const std::string where = std::to_string(c.at.x) + "," + std::to_string(c.at.y);
    EXPECT_GE(shown.left, work.left) << where;
    EXPECT_GE(shown.top, work.top) << where;
    EXPECT_LE(shown.right, work.right) << where;
    EXPECT_LE(shown.bottom, work.bottom) << where;
    if (c.cornerAtPointer) {
      EXPECT_EQ(shown.left, c.at.x);
      EXPECT_EQ(shown.top, c.at.y);
    }
  }
}

// From the call to the form shown and drawn, controls and all: the time a
// pick with fields adds before the user can type. Printed, not bounded:
// under Wine on a busy machine it varies too much for a limit.
struct ShowTiming {
  LARGE_INTEGER start{};
  LARGE_INTEGER shown{};
  LARGE_INTEGER drawn{};
};
ShowTiming* g_timing = nullptr;

bool NothingLeftToDraw(HWND form) {
  if (::GetUpdateRect(form, nullptr, FALSE)) return false;
  for (HWND child = ::GetWindow(form, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE)) return false;
  }
  return true;
}

// Sent messages: the showing.
LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && g_timing && g_timing->shown.QuadPart == 0 &&
      message->message == WM_WINDOWPOSCHANGED && ClassOf(message->hwnd) == kFormClass &&
      (reinterpret_cast<const WINDOWPOS*>(message->lParam)->flags & SWP_SHOWWINDOW)) {
    ::QueryPerformanceCounter(&g_timing->shown);
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Messages taken from the queue: the drawing. A posted message comes before
// any WM_PAINT, so the one posted at each WM_PAINT is taken right after it
// is drawn; when nothing is left to draw then, the form is whole.
constexpr UINT kDrawnYet = WM_APP + 77;
LRESULT CALLBACK TakenMessage(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && g_timing && g_timing->shown.QuadPart != 0 &&
      g_timing->drawn.QuadPart == 0 && message->hwnd) {
    HWND form = ::GetAncestor(message->hwnd, GA_ROOT);
    if (form && ClassOf(form) == kFormClass) {
      if (message->message == WM_PAINT) {
        ::PostMessageW(form, kDrawnYet, 0, 0);
      } else if (message->message == kDrawnYet && NothingLeftToDraw(form)) {
        ::QueryPerformanceCounter(&g_timing->drawn);
        ::PostMessageW(form, WM_CLOSE, 0, 0);
      }
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

TEST_F(FillFormWindowsTest, ShowsSoonAfterThePick) {
  const unique_hhook hook(
      ::SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, ::GetCurrentThreadId()));
  const unique_hhook taken(
      ::SetWindowsHookExW(WH_GETMESSAGE, TakenMessage, nullptr, ::GetCurrentThreadId()));
  ASSERT_TRUE(hook && taken);
  LARGE_INTEGER frequency{};
  ::QueryPerformanceFrequency(&frequency);
  auto ms = [&](LARGE_INTEGER from, LARGE_INTEGER to) {
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
  };
  std::vector<double> shown, drawn;
  // The first form makes the window; the main window makes it ahead.
  for (int run = 0; run < 21; ++run) {
    ShowTiming timing;
    g_timing = &timing;
    // Closed by the hook once drawn; the timer is there in case it never is.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) {
      if (HWND form = ShownForm()) ::PostMessageW(form, WM_CLOSE, 0, 0);
    });
    ::QueryPerformanceCounter(&timing.start);
    windows.Ask(S("Письмо"), LetterFields(), {60, 60}, memory);
    ::KillTimer(nullptr, timer);
    g_timing = nullptr;
    ASSERT_NE(timing.drawn.QuadPart, 0) << "run " << run << ": the form was never drawn whole";
    if (run == 0) {
      std::printf("form window, first form: shown %.1f ms, drawn %.1f ms after the call\n",
                  ms(timing.start, timing.shown), ms(timing.start, timing.drawn));
      continue;
    }
    shown.push_back(ms(timing.start, timing.shown));
    drawn.push_back(ms(timing.start, timing.drawn));
  }
  std::printf("form window, median of 20: shown %.1f ms, drawn %.1f ms after the call\n",
              Median(shown), Median(drawn));
}

}  // namespace
}  // namespace qs::win32
