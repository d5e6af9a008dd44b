// Characters posted to a window of our own and typed into it as keyboard
// input, the facts about a window, the message pump and the pause.
#include "platform/win32/input.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/handle_types.h"
#include "platform/win32/text_convert.h"
#include "win32/test_environment.h"

namespace qs::win32 {
namespace {

WindowHandle Handle(HWND hwnd) { return reinterpret_cast<WindowHandle>(hwnd); }

TEST(Win32Input, EveryUnitArrivesAsItIs) {
  test::ProbeWindow probe;
  Win32Input input;
  // Cyrillic, a check mark, Kazakh ә, Latin é and an emoji as its surrogates.
  const std::wstring units = L"\u0416\u2713\u04D9\u00E9\xD83D\xDE00" L"a";
  for (const wchar_t unit : units) {
    ASSERT_EQ(input.PostChar(Handle(probe.hwnd()), static_cast<char16_t>(unit)), PostResult::Ok);
  }
  input.ProcessMessages();
  EXPECT_EQ(probe.chars, units);
}

TEST(Win32Input, PostToAWindowThatIsGoneFails) {
  HWND gone = nullptr;
  {
    test::ProbeWindow probe;
    gone = probe.hwnd();
    EXPECT_EQ(Win32Input().ProbePost(Handle(probe.hwnd())), PostResult::Ok);
  }
  EXPECT_EQ(Win32Input().PostChar(Handle(gone), u'\u0416'), PostResult::Failed);
  EXPECT_EQ(Win32Input().ProbePost(Handle(gone)), PostResult::Failed);
}

// The probe post leaves nothing the window would see as a character.
TEST(Win32Input, AProbePostTypesNothing) {
  test::ProbeWindow probe;
  Win32Input input;
  ASSERT_EQ(input.ProbePost(Handle(probe.hwnd())), PostResult::Ok);
  input.ProcessMessages();
  EXPECT_EQ(probe.chars, L"");
}

// A shown window of ours in front, with the keyboard focus, takes keyboard
// input as any program would.
class KeyboardInputTest : public testing::Test {
 protected:
  void SetUp() override {
    ::SetWindowPos(probe.hwnd(), HWND_TOPMOST, 20, 20, 200, 100, SWP_SHOWWINDOW);
    ::SetForegroundWindow(probe.hwnd());
    ::SetFocus(probe.hwnd());
    input.ProcessMessages();
  }

  // Waits until the window holds that many characters, or for a second.
  std::wstring Received(std::size_t count) {
    for (int waited = 0; probe.chars.size() < count && waited < 1000; waited += 10) {
      input.Pause(10);
    }
    return probe.chars;
  }

  test::ProbeWindow probe;
  Win32Input input;
};

TEST_F(KeyboardInputTest, UnicodeKeysTypeTheirUnits) {
  ASSERT_EQ(::GetForegroundWindow(), probe.hwnd());
  const std::wstring units = L"\u2713\u04D9\u00E9\xD83D\xDE00\u0416";
  std::vector<KeyboardEvent> events;
  for (const wchar_t unit : units) {
    events.push_back({0, static_cast<std::uint16_t>(unit), kKeyUnicode});
    events.push_back({0, static_cast<std::uint16_t>(unit), kKeyUnicode | kKeyUp});
  }
  EXPECT_EQ(input.SendKeyboard(events), events.size());
  EXPECT_EQ(Received(units.size()), units);
}

TEST_F(KeyboardInputTest, EnterWithItsScanCodeTypesACarriageReturn) {
  const auto scan = static_cast<std::uint16_t>(input.ScanCodeOf(VK_RETURN));
  EXPECT_EQ(scan, 0x1C);
  const KeyboardEvent enter[] = {{VK_RETURN, scan, 0}, {VK_RETURN, scan, kKeyUp}};
  EXPECT_EQ(input.SendKeyboard(enter), 2u);
  EXPECT_EQ(Received(1), L"\r");
}

TEST_F(KeyboardInputTest, AModifierIsDownFromItsPressToItsRelease) {
  EXPECT_FALSE(input.ModifierKeyDown());
  for (const std::uint16_t vk : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN}) {
    const KeyboardEvent press{vk, input.ScanCodeOf(static_cast<std::uint8_t>(vk)), 0};
    const KeyboardEvent release{vk, press.scan, kKeyUp};
    ASSERT_EQ(input.SendKeyboard({&press, 1}), 1u);
    input.ProcessMessages();
    EXPECT_TRUE(input.ModifierKeyDown()) << "vk 0x" << std::hex << vk;
    ASSERT_EQ(input.SendKeyboard({&release, 1}), 1u);
    input.ProcessMessages();
    EXPECT_FALSE(input.ModifierKeyDown()) << "vk 0x" << std::hex << vk;
  }
}

TEST(Win32Input, ClassAndProgramOfAWindow) {
  HWND gone = nullptr;
  Win32Input input;
  {
    test::ProbeWindow probe;
    gone = probe.hwnd();
    EXPECT_EQ(input.WindowClassName(Handle(probe.hwnd())), "QuipstreamTestProbe");
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    const std::wstring_view own(path);
    EXPECT_EQ(input.ExecutableName(Handle(probe.hwnd())),
              WideToUtf8(own.substr(own.find_last_of(L"\\/") + 1)));
  }
  EXPECT_EQ(input.WindowClassName(Handle(gone)), "");
  EXPECT_EQ(input.ExecutableName(Handle(gone)), "");
}

TEST(Win32Input, RoundTripNeedsAWindowThatAnswers) {
  HWND gone = nullptr;
  {
    test::ProbeWindow probe;
    gone = probe.hwnd();
    EXPECT_TRUE(Win32Input().RoundTrip(Handle(probe.hwnd()), 1000));
  }
  EXPECT_FALSE(Win32Input().RoundTrip(Handle(gone), 1000));
}

// The wait after keys rests on this: a window's thread repaints only once
// nothing posted is left in its queue, and another thread sees the mark.
TEST(Win32Input, ARepaintComesOnlyAfterEveryPostedMessage) {
  test::ProbeWindow probe;
  const WindowHandle window = Handle(probe.hwnd());
  ::ShowWindow(probe.hwnd(), SW_SHOWNOACTIVATE);
  Win32Input input;
  for (int i = 0; i < 200 && input.RepaintPending(window); ++i) input.Pause(5);
  ASSERT_FALSE(input.RepaintPending(window)) << "the first paint";

  input.RequestRepaint(window);
  EXPECT_TRUE(std::async(std::launch::async, [&] { return input.RepaintPending(window); }).get());
  for (const wchar_t c : std::wstring_view(L"abc")) {
    ASSERT_EQ(input.PostChar(window, static_cast<char16_t>(c)), PostResult::Ok);
  }
  std::wstring order;
  MSG msg{};
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.hwnd == probe.hwnd() && msg.message == WM_PAINT) order += L'|';
    if (msg.hwnd == probe.hwnd() && msg.message == WM_CHAR) order += static_cast<wchar_t>(msg.wParam);
    ::DispatchMessageW(&msg);
  }
  EXPECT_EQ(order, L"abc|");
  EXPECT_FALSE(input.RepaintPending(window));
}

TEST(Win32Input, ProcessMessagesLeavesTheQuitRequestForTheMainLoop) {
  test::ProbeWindow probe;
  Win32Input input;
  ASSERT_EQ(input.PostChar(Handle(probe.hwnd()), 'a'), PostResult::Ok);
  ::PostQuitMessage(7);
  input.ProcessMessages();
  EXPECT_EQ(probe.chars, L"a");

  MSG msg{};
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
}

// A key tag's pause keeps the program's own messages flowing (here a timer
// that posts a character midway), and lasts its whole time.
TEST(Win32Input, PauseHandlesMessagesThatArriveWhileItWaits) {
  static HWND target = nullptr;
  test::ProbeWindow probe;
  target = probe.hwnd();
  Win32Input input;
  ASSERT_EQ(input.PostChar(Handle(probe.hwnd()), 'a'), PostResult::Ok);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::PostMessageW(target, WM_CHAR, L'b', 0);
  });
  ASSERT_NE(timer, 0u);
  const auto start = std::chrono::steady_clock::now();
  const int waited = input.Pause(200);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(200));
  // It answers the time it took, so that waits made of pauses count it.
  EXPECT_GE(waited, 200);
  EXPECT_LE(std::chrono::milliseconds(waited), std::chrono::ceil<std::chrono::milliseconds>(took));
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(probe.chars, L"ab");
}

// Once the program is to end there is nothing left to wait for; the quit
// request stays for the main loop.
TEST(Win32Input, PauseEndsAtAQuitRequestAndLeavesIt) {
  Win32Input input;
  ::PostQuitMessage(5);
  const auto start = std::chrono::steady_clock::now();
  // The time asked for, so that a wait counted in pauses still ends.
  EXPECT_EQ(input.Pause(60'000), 60'000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  MSG msg{};
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST(Win32Input, WindowExistsUntilItIsDestroyed) {
  HWND gone = nullptr;
  {
    test::ProbeWindow probe;
    gone = probe.hwnd();
    EXPECT_TRUE(Win32Input().WindowExists(Handle(probe.hwnd())));
  }
  EXPECT_FALSE(Win32Input().WindowExists(Handle(gone)));
}

// With this program's probe in front, no other program is in front of
// anybody: neither of the probe's own program nor of the desktop's.
TEST(Win32Input, OtherProgramInFrontComparesTheForegroundsProgram) {
  test::ProbeWindow probe;
  ::ShowWindow(probe.hwnd(), SW_SHOW);
  ::SetForegroundWindow(probe.hwnd());
  ASSERT_EQ(::GetForegroundWindow(), probe.hwnd());
  Win32Input input;
  EXPECT_FALSE(input.OtherProgramInFront(Handle(probe.hwnd())));
  DWORD desktopProcess = 0;
  ::GetWindowThreadProcessId(::GetDesktopWindow(), &desktopProcess);
  ASSERT_NE(desktopProcess, ::GetCurrentProcessId());
  EXPECT_FALSE(input.OtherProgramInFront(Handle(::GetDesktopWindow())));
}

// Another program (Wine's or Windows' notepad) started for the test, and
// ended with it.
class OtherProgram {
 public:
  OtherProgram() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring command = L"notepad.exe";
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info)) {
      return;
    }
    process_.reset(info.hProcess);
    const unique_kernel_handle thread(info.hThread);
    ::WaitForInputIdle(process_.get(), 10'000);
    for (int waited = 0; window_ == nullptr && waited < 10'000; waited += 50) {
      ::EnumWindows(
          [](HWND hwnd, LPARAM self) {
            auto* program = reinterpret_cast<OtherProgram*>(self);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(hwnd, &owner);
            if (owner != ::GetProcessId(program->process_.get()) || !::IsWindowVisible(hwnd)) {
              return TRUE;
            }
            program->window_ = hwnd;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(this));
      if (window_ == nullptr) ::Sleep(50);
    }
  }
  ~OtherProgram() {
    if (process_) {
      ::TerminateProcess(process_.get(), 0);
      ::WaitForSingleObject(process_.get(), 5'000);
    }
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  HWND window() const { return window_; }

 private:
  unique_kernel_handle process_;
  HWND window_ = nullptr;
};

// The other program's window in front: keys would land there, not in the
// probe; nor does the other program count as in front of its own window.
TEST(Win32Input, OtherProgramInFrontSeesAnotherProgramsWindow) {
  test::ProbeWindow probe;
  const OtherProgram other;
  ASSERT_NE(other.window(), nullptr) << "notepad's window did not appear";
  Win32Input input;
  // The foreground may take a moment to pass to the other process's thread.
  for (int waited = 0; ::GetForegroundWindow() != other.window() && waited < 5'000; waited += 50) {
    ::SetForegroundWindow(other.window());
    input.Pause(50);
  }
  ASSERT_EQ(::GetForegroundWindow(), other.window());
  EXPECT_TRUE(input.OtherProgramInFront(Handle(probe.hwnd())));
  EXPECT_FALSE(input.OtherProgramInFront(Handle(other.window())));
}

TEST(Win32Input, WindowThreadAndFocusQuery) {
  test::ProbeWindow probe;
  Win32Input input;
  const ThreadId thread = input.WindowThread(Handle(probe.hwnd()));
  EXPECT_EQ(thread, ::GetCurrentThreadId());
  // The record's size must be right for the query to succeed at all.
  EXPECT_TRUE(input.FocusWindowOf(thread).has_value());
  EXPECT_FALSE(input.FocusWindowOf(0xFFFFFFF0u).has_value());
}

TEST(Win32Input, CtrlHasItsPcScanCode) {
  EXPECT_EQ(Win32Input().ScanCodeOf(VK_CONTROL), 0x1D);
}

}  // namespace
}  // namespace qs::win32
