// How a run types into its target: posted characters, or keyboard input for
// the programs that take no posted characters.
#pragma once

#include <string>
#include <string_view>

namespace qs {

enum class TypingWay {
  Post,     // WM_CHAR posted to the focus window, keys injected
  Emulate,  // characters and keys alike as keyboard input
};

// What the system says about the target when the run starts.
struct TargetFacts {
  bool hasFocusWindow = true;  // GetGUIThreadInfo named a focus window
  std::string targetClass;     // the captured foreground window's class
  std::string focusClass;      // the focus window's class, empty without one
  std::string executable;      // the target program's file name, UTF-8
};

// Keyboard input when the target thread has no focus window, when the target
// or focus window is of a class that takes no posted characters, or when the
// target's program is on the user's list: `emulateIn` is Options::emulateIn,
// executable names separated by ";", in stored form.
TypingWay ChooseTypingWay(const TargetFacts& facts, std::string_view emulateIn);

}  // namespace qs
