// How a run types into its target: posted characters, keyboard input for
// the programs that take no posted characters, or the clipboard pasted for
// those the user lists.
#pragma once

#include <string>
#include <string_view>

namespace qs {

enum class TypingWay {
  Post,     // WM_CHAR posted to the focus window, keys injected
  Emulate,  // characters and keys alike as keyboard input
  Paste,    // each stretch of text pasted through the clipboard, keys as keyboard input
};

// The user's lists of programs, executable names separated by ";", in
// stored form: Options::emulateIn and Options::pasteIn.
struct ProgramLists {
  std::string_view emulateIn;
  std::string_view pasteIn;
};

// What the system says about the target when the run starts.
struct TargetFacts {
  bool hasFocusWindow = true;  // GetGUIThreadInfo named a focus window
  std::string targetClass;     // the captured foreground window's class
  std::string focusClass;      // the focus window's class, empty without one
  std::string executable;      // the target program's file name, UTF-8
};

// Console windows paste with Shift+Insert, everything else with Ctrl+V.
bool PastesWithShiftInsert(std::string_view targetClass);

// Paste when the target's program is on the user's paste list. Otherwise
// keyboard input when the target thread has no focus window, when the target
// or focus window is of a class that takes no posted characters, or when the
// target's program is on the user's emulation list; posting elsewhere.
TypingWay ChooseTypingWay(const TargetFacts& facts, const ProgramLists& lists);

}  // namespace qs
