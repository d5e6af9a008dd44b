// The low-level keyboard hook: injected keys pass it marked as such, its
// posted message comes back outside the hook, and password fields are told
// apart from other windows by their class and style.
#include "platform/win32/keyboard_hook.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace qs::win32 {
namespace {

class RecordingSink : public KeyboardHookSink {
 public:
  bool OnKey(const HookedKey& key) override {
    keys.push_back(key);
    return false;
  }
  void OnMouseButton() override {}
  void OnPosted() override { ++posted; }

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

TEST(Win32KeyboardHook, InjectedKeysPassItMarkedAsInjected) {
  RecordingSink sink;
  Win32KeyboardHook hook(::GetModuleHandleW(nullptr));
  ASSERT_TRUE(hook.Install(sink));
  SendKey(VK_F24, 0);
  SendKey(VK_F24, KEYEVENTF_KEYUP);
  ASSERT_TRUE(PumpUntil([&] { return sink.keys.size() >= 2; }));
  EXPECT_EQ(sink.keys[0].vk, VK_F24);
  EXPECT_TRUE(sink.keys[0].down);
  EXPECT_TRUE(sink.keys[0].injected);
  EXPECT_FALSE(sink.keys[1].down);
  EXPECT_TRUE(sink.keys[1].injected);

  hook.Remove();
  const std::size_t seen = sink.keys.size();
  SendKey(VK_F24, 0);
  SendKey(VK_F24, KEYEVENTF_KEYUP);
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(sink.keys.size(), seen);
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
