#include "expansion/typing_way.h"

#include <string>

#include "expansion/program_list.h"
#include "model/ascii_case.h"

namespace qs {

namespace {

// Windows whose programs read the keyboard's input and nothing posted.
constexpr std::string_view kKeyboardOnlyClasses[] = {
    // Windows Store and WinUI programs: the content window and the frame
    // around it.
    "Windows.UI.Core.CoreWindow",
    "ApplicationFrameWindow",
    // Windows Terminal: its text area is a XAML island, which takes its
    // characters from keyboard input only, as WinUI windows do.
    "CASCADIA_HOSTING_WINDOW_CLASS",
};

bool TakesNoPostedCharacters(std::string_view windowClass) {
  for (const std::string_view c : kKeyboardOnlyClasses) {
    if (EqualsAsciiNoCase(windowClass, c)) return true;
  }
  return false;
}

}  // namespace

bool PastesWithShiftInsert(std::string_view targetClass) {
  return EqualsAsciiNoCase(targetClass, "ConsoleWindowClass");
}

TypingWay ChooseTypingWay(const TargetFacts& facts, const ProgramLists& lists) {
  if (ProgramList(lists.pasteIn).Contains(facts.executable)) return TypingWay::Paste;
  const bool emulate = !facts.hasFocusWindow || TakesNoPostedCharacters(facts.targetClass) ||
                       TakesNoPostedCharacters(facts.focusClass) ||
                       ProgramList(lists.emulateIn).Contains(facts.executable);
  return emulate ? TypingWay::Emulate : TypingWay::Post;
}

}  // namespace qs
