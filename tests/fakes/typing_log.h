// Helpers for reading and writing the fake input's log in typing tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "expansion/expansion_run.h"
#include "expansion/typist.h"
#include "fakes/fake_platform.h"
#include "model/cp1251.h"

namespace qs::test {

inline constexpr WindowHandle kFocus = 0x501;
// The fake input's foreground window, its thread and its focus window.
inline constexpr TypingTarget kTarget{0x500, 77, kFocus};

// What a typing run needs, with one log.
struct Typing {
  EventLog log;
  FakeInput input{log};
  FakeClipboard clipboard{log};
  FakeClock clock;

  RunOutcome Run(std::string_view text, StopRequest stopRequested = {},
                 std::string_view emulateIn = {}) {
    return RunExpansion(text, kTarget, input, clipboard, clock, std::move(stopRequested),
                        {.emulateIn = emulateIn});
  }
};

// One "Char" line per UTF-16 unit, as the run posts them.
inline EventLog Units(std::u16string_view units, WindowHandle window = kFocus) {
  EventLog out;
  for (const char16_t unit : units) {
    out.push_back("Char " + Hex(static_cast<unsigned>(window)) + " " + Hex(unit));
  }
  return out;
}

// The "Char" lines of a Windows-1251 text: each byte posted as the UTF-16
// unit of its character.
inline EventLog Chars(std::string_view bytes, WindowHandle window = kFocus) {
  std::u16string units;
  for (const char c : bytes) {
    units.push_back(static_cast<char16_t>(Cp1251CodePoint(static_cast<unsigned char>(c))));
  }
  return Units(units, window);
}

// What a key tag sends: release, press, release, then the pause.
inline EventLog KeyTag(std::uint8_t vk) {
  const std::string key = "Key " + Hex(vk) + " scan 0x00 flags ";
  return {key + "3", key + "1", key + "3", "Pause 50"};
}

// Keyboard input: the press and release of each UTF-16 unit.
inline EventLog UnicodeKeys(std::u16string_view units) {
  EventLog out;
  for (const char16_t unit : units) {
    out.push_back("Unicode " + Hex(unit) + " down");
    out.push_back("Unicode " + Hex(unit) + " up");
  }
  return out;
}

// Keyboard input: one press of Enter, with its scan code.
inline const EventLog kEnterPress = {"Key 0x0D scan 0x1C flags 0", "Key 0x0D scan 0x1C flags 2"};

inline EventLog Join(std::initializer_list<EventLog> parts) {
  EventLog out;
  for (const EventLog& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The Windows-1251 bytes of the characters the windows took, in order
// (refused posts left out; a character outside Windows-1251 as "?").
inline std::string TypedText(const EventLog& log) {
  std::string out;
  for (const std::string& line : log) {
    if (line.rfind("Char ", 0) != 0) continue;
    const std::size_t unitAt = line.find(' ', 5) + 1;
    if (line.find(' ', unitAt) != std::string::npos) continue;
    const int byte = cp1251_detail::ByteOf(std::stoul(line.substr(unitAt), nullptr, 16));
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

// The pauses of keys that wait in vain for the target's program to come
// back to the front, before the run ends.
inline EventLog InFrontWaitInVain() {
  return EventLog(static_cast<std::size_t>(kInFrontGraceMs / kQueueFullRetryMs), "Pause 10");
}

// Runs `then` at the program's `wait`-th handling of its own messages (after
// a character, in a pause, in a catch-up), where a tray click would arrive.
inline void AtWait(FakeInput& input, int wait, std::function<void()> then) {
  input.onProcessMessages = [&input, wait, then = std::move(then)] {
    if (wait <= 1) {
      then();
    } else {
      AtWait(input, wait - 1, then);
    }
  };
}

}  // namespace qs::test
