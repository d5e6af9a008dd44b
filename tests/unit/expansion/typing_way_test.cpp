#include "expansion/typing_way.h"

#include <gtest/gtest.h>

#include "model/cp1251.h"

namespace qs {
namespace {

constexpr TypingWay kPost = TypingWay::Post;
constexpr TypingWay kEmulate = TypingWay::Emulate;
constexpr TypingWay kPaste = TypingWay::Paste;

// An ordinary program: a focus window, classes that take posted characters.
TargetFacts Facts(std::string executable = "notepad.exe", std::string targetClass = "Notepad",
                  std::string focusClass = "Edit", bool hasFocus = true) {
  return {hasFocus, std::move(targetClass), std::move(focusClass), std::move(executable)};
}

TEST(ChooseTypingWay, KeyboardInputOnlyWhereOneConditionHolds) {
  struct Case {
    const char* why;
    TargetFacts facts;
    std::string emulateIn;  // stored form
    TypingWay expected;
  };
  const std::string terminals = "WindowsTerminal.exe; putty.exe ;mstsc.exe";
  const Case cases[] = {
      {"an ordinary program", Facts(), "", kPost},
      {"an ordinary program beside a list", Facts(), terminals, kPost},
      {"no focus window", Facts("notepad.exe", "Notepad", "", false), "", kEmulate},
      {"a Store program's frame", Facts("app.exe", "ApplicationFrameWindow", ""), "", kEmulate},
      {"a Store program's content window",
       Facts("app.exe", "Windows.UI.Core.CoreWindow", "Windows.UI.Core.CoreWindow"), "", kEmulate},
      {"the focus window's class alone", Facts("app.exe", "Host", "Windows.UI.Core.CoreWindow"),
       "", kEmulate},
      {"class names regardless of case", Facts("app.exe", "applicationframewindow"), "", kEmulate},
      {"Windows Terminal's window", Facts("x.exe", "CASCADIA_HOSTING_WINDOW_CLASS", ""), "",
       kEmulate},
      {"a class that only starts like one", Facts("app.exe", "Windows.UI.Core.CoreWindow2"), "",
       kPost},
      {"first on the list", Facts("WindowsTerminal.exe"), terminals, kEmulate},
      {"on the list between spaces", Facts("putty.exe"), terminals, kEmulate},
      {"last on the list, without a space", Facts("mstsc.exe"), terminals, kEmulate},
      {"on the list regardless of case", Facts("PuTTY.EXE"), terminals, kEmulate},
      {"a list of one", Facts("putty.exe"), "putty.exe", kEmulate},
      {"a list of empty names", Facts("putty.exe"), " ; ;", kPost},
      {"only part of a name", Facts("putty.exe"), "tty.exe;putty", kPost},
      {"a name the system did not tell", Facts(""), "putty.exe;;", kPost},
      {"Cyrillic names regardless of case", Facts("БЛОКНОТ.EXE"), Utf8ToCp1251("блокнот.exe"),
       kEmulate},
      {"Ё and ё", Facts("Ёлка.exe"), Utf8ToCp1251("ёлка.EXE"), kEmulate},
      {"a name with a character stored as its tag", Facts("ədit.exe"), "[U+0259]dit.exe",
       kEmulate},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseTypingWay(c.facts, {.emulateIn = c.emulateIn}), c.expected) << c.why;
  }
}

// The paste list is compared as the emulation list is, and a program on it
// is pasted into whatever else would choose keyboard input.
TEST(ChooseTypingWay, PasteForTheProgramsOnThePasteList) {
  struct Case {
    const char* why;
    TargetFacts facts;
    ProgramLists lists;
    TypingWay expected;
  };
  const Case cases[] = {
      {"on the paste list", Facts("1cv8.exe"), {.pasteIn = "chrome.exe;1CV8.EXE"}, kPaste},
      {"not on it", Facts("notepad.exe"), {.pasteIn = "chrome.exe;1cv8.exe"}, kPost},
      {"on both lists", Facts("putty.exe"), {.emulateIn = "putty.exe", .pasteIn = "putty.exe"},
       kPaste},
      {"a Store program on the paste list", Facts("app.exe", "ApplicationFrameWindow", ""),
       {.pasteIn = "app.exe"}, kPaste},
      {"only part of a name", Facts("chrome.exe"), {.pasteIn = "chrome"}, kPost},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseTypingWay(c.facts, c.lists), c.expected) << c.why;
}

TEST(PastesWithShiftInsert, ConsoleWindowsOnly) {
  EXPECT_TRUE(PastesWithShiftInsert("ConsoleWindowClass"));
  EXPECT_TRUE(PastesWithShiftInsert("consolewindowclass"));
  EXPECT_FALSE(PastesWithShiftInsert("Notepad"));
  EXPECT_FALSE(PastesWithShiftInsert(""));
}

}  // namespace
}  // namespace qs
