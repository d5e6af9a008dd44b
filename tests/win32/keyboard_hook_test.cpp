// The low-level keyboard hook: on a thread of its own, it tells the
// program's own injected keys from other programs' (which are typing, a
// character beyond U+FFFF sent as two units being one character), it can be
// installed anew, its posted message comes back on the program's thread,
// and password fields are told apart by their class and style.
#include "platform/win32/keyboard_hook.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/input.h"

namespace qs::win32 {
namespace {

// Called on the hook's thread; read on the test's.
class RecordingSink : public KeyboardHookSink {
 public:
  bool OnKey(const HookedKey& key) override {
    const std::lock_guard lock(mutex);
    keys.push_back(key);
    return false;
  }
  void OnMouseButton() override {}
  void OnPosted() override { ++posted; }
  std::vector<HookedKey> Keys() {
    const std::lock_guard lock(mutex);
    return keys;
  }
  std::size_t Count() { return Keys().size(); }

  std::mutex mutex;
  std::vector<HookedKey> keys;
  int posted = 0;
};

// Handles this thread's messages, where the hook is called, until the
// condition holds or the time has passed.
template <typename F>
bool PumpUntil(F&& done, std::chrono::milliseconds within = std::chrono::seconds(2)) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return done();
}

void SendKey(WORD vk, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = flags;
  ::SendInput(1, &input, sizeof input);
}

void SendUnit(wchar_t unit, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = unit;
  input.ki.dwFlags = KEYEVENTF_UNICODE | flags;
  ::SendInput(1, &input, sizeof input);
}

// The keys of another program are typing, with their text; ours are marked
// and carry nothing more. The hook answers while the installing thread is
// busy elsewhere (it pumps no message here).
TEST(Win32KeyboardHook, OtherProgramsKeysAreTypingOursAreMarked) {
  RecordingSink sink;
  Win32KeyboardHook hook(::GetModuleHandleW(nullptr));
  ASSERT_TRUE(hook.Install(sink));
  EXPECT_TRUE(hook.Installed());
  SendKey(VK_F24, 0);
  SendKey(VK_F24, KEYEVENTF_KEYUP);
  for (const wchar_t unit : std::wstring(L"\u0436\xD83D\xDE00")) {
    SendUnit(unit, 0);
    SendUnit(unit, KEYEVENTF_KEYUP);
  }
  Win32Input ours;
  ours.KeyEvent(VK_F24, 0, 0);
  ours.KeyEvent(VK_F24, 0, KEYEVENTF_KEYUP);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (sink.Count() < 10 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no message handled here
  }
  const std::vector<HookedKey> keys = sink.Keys();
  ASSERT_EQ(keys.size(), 10u);
  EXPECT_EQ(keys[0].vk, VK_F24);
  EXPECT_TRUE(keys[0].down);
  EXPECT_TRUE(keys[0].injected);
  EXPECT_FALSE(keys[0].ours);
  EXPECT_NE(keys[0].window, 0u);  // described as typing
  EXPECT_FALSE(keys[1].down);
  // ж, then the emoji's two halves: one character, with the second.
  EXPECT_EQ(keys[2].text.kind, KeyText::Kind::Characters);
  EXPECT_EQ(keys[2].text.characters[0], U'\u0436');
  EXPECT_EQ(keys[4].text.kind, KeyText::Kind::None);
  EXPECT_EQ(keys[6].text.kind, KeyText::Kind::Characters);
  ASSERT_EQ(keys[6].text.count, 1);
  EXPECT_EQ(keys[6].text.characters[0], U'\U0001F600');
  EXPECT_TRUE(keys[8].ours);
  EXPECT_TRUE(keys[8].down);
  EXPECT_TRUE(keys[9].ours);

  hook.Remove();
  EXPECT_FALSE(hook.Installed());
  SendKey(VK_F24, 0);
  SendKey(VK_F24, KEYEVENTF_KEYUP);
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(sink.Count(), 10u);
}

// What a resume from sleep and a session unlock do: the hooks go and come
// again, and keys pass as before. Without a hook thread there is nothing to
// install again.
TEST(Win32KeyboardHook, InstalledAnewKeysStillPass) {
  RecordingSink sink;
  Win32KeyboardHook hook(::GetModuleHandleW(nullptr));
  EXPECT_FALSE(hook.Reinstall());
  ASSERT_TRUE(hook.Install(sink));
  EXPECT_TRUE(hook.Reinstall());
  EXPECT_TRUE(hook.Installed());
  SendKey(VK_F24, 0);
  SendKey(VK_F24, KEYEVENTF_KEYUP);
  EXPECT_TRUE(PumpUntil([&] { return sink.Count() >= 2; }));
  hook.Remove();
  EXPECT_FALSE(hook.Reinstall());
  EXPECT_FALSE(hook.Installed());
  ASSERT_TRUE(hook.Install(sink));  // and once more after a removal
  SendKey(VK_F24, 0);
  EXPECT_TRUE(PumpUntil([&] { return sink.Count() >= 3; }));
  SendKey(VK_F24, KEYEVENTF_KEYUP);
}

TEST(Win32KeyboardHook, APostedMessageComesBackOnceEachAlsoWithoutTheHook) {
  RecordingSink sink;
  Win32KeyboardHook hook(::GetModuleHandleW(nullptr));
  ASSERT_TRUE(hook.Install(sink));
  hook.PostToSelf();
  hook.PostToSelf();
  EXPECT_EQ(sink.posted, 0);  // not before the message loop takes it
  EXPECT_TRUE(PumpUntil([&] { return sink.posted == 2; }));
  hook.Remove();
  hook.PostToSelf();
  EXPECT_TRUE(PumpUntil([&] { return sink.posted == 3; }));
}

// Keeps the presses of one key from every program, as the watcher does
// with the keys it holds after a match.
class KeepingSink : public RecordingSink {
 public:
  bool OnKey(const HookedKey& key) override {
    RecordingSink::OnKey(key);
    return !key.ours && key.vk == 'Q' && key.down;
  }
};

// A key the sink keeps never reaches the focused field, and the keys around
// it do; a key is described with its scan code, its extended flag and the
// system's time stamp, so that it can be typed again as it was.
TEST(Win32KeyboardHook, AKeptKeyNeverReachesTheFocusedWindow) {
  KeepingSink sink;
  Win32KeyboardHook hook(::GetModuleHandleW(nullptr));
  HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 30, nullptr,
                                nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(edit, nullptr);
  ::SetForegroundWindow(edit);
  ::SetFocus(edit);
  ASSERT_TRUE(hook.Install(sink));
  for (const WORD vk : {WORD{'A'}, WORD{'Q'}, WORD{'B'}}) {
    SendKey(vk, 0);
    SendKey(vk, KEYEVENTF_KEYUP);
  }
  SendKey(VK_LEFT, KEYEVENTF_EXTENDEDKEY);
  SendKey(VK_LEFT, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
  wchar_t text[16] = {};
  EXPECT_TRUE(PumpUntil([&] {
    ::GetWindowTextW(edit, text, 16);
    return sink.Count() >= 8 && std::wstring(text) == L"ab";
  })) << "the field holds \"" << std::string(text, text + ::lstrlenW(text)) << "\"";
  const std::vector<HookedKey> keys = sink.Keys();
  ASSERT_GE(keys.size(), 8u);
  EXPECT_EQ(keys[2].vk, 'Q');
  EXPECT_EQ(keys[2].scan, ::MapVirtualKeyW('Q', MAPVK_VK_TO_VSC));
  EXPECT_FALSE(keys[2].extended);
  EXPECT_TRUE(keys[6].extended);  // the arrow
  EXPECT_NE(keys[6].timeMs, 0u);
  hook.Remove();
  ::DestroyWindow(edit);
}

TEST(Win32KeyboardHook, APasswordFieldIsAnEditWithThePasswordStyle) {
  struct Case {
    const wchar_t* className;
    DWORD style;
    bool password;
  };
  // ES_PASSWORD is 0x20; on a button the same bit is BS_LEFTTEXT.
  const Case cases[] = {
      {L"EDIT", ES_PASSWORD | ES_AUTOHSCROLL, true},
      {L"Edit", ES_AUTOHSCROLL, false},
      {L"EDIT", ES_MULTILINE, false},
      {L"BUTTON", BS_LEFTTEXT | BS_CHECKBOX, false},
      {L"STATIC", 0x20, false},
  };
  Win32KeyboardHook hook(::GetModuleHandleW(nullptr));
  for (const Case& c : cases) {
    HWND window = ::CreateWindowExW(0, c.className, L"", WS_POPUP | c.style, 0, 0, 100, 20,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(hook.IsPasswordField(reinterpret_cast<WindowHandle>(window)), c.password)
        << c.className << " " << std::hex << c.style;
    ::DestroyWindow(window);
    EXPECT_FALSE(hook.IsPasswordField(reinterpret_cast<WindowHandle>(window)));  // gone
  }
}

}  // namespace
}  // namespace qs::win32
