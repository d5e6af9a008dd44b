// A run into a program on the paste list: each stretch of text between keys
// is pasted through the user's clipboard, which is saved first and put back
// once the target has taken the text.
#include <gtest/gtest.h>

#include <string>

#include "expansion/expansion_run.h"
#include "fakes/fake_platform.h"
#include "fakes/typing_log.h"
#include "model/cp1251.h"
#include "unit/expansion/caret_log.h"

namespace qs {
namespace {

using namespace test;

// What the user had copied: a text and a picture.
const SavedClipboard kUsersClipboard{{{13, "", std::string("u\0s\0e\0r\0\0\0", 10)},
                                      {8, "", "BM-ish picture bytes"},
                                      {0xC0F0, "HTML Format", "<b>user</b>"}}};

struct Pasting : Typing {
  Pasting() {
    input.executables[kTarget.window] = "1cv8.exe";
    input.clipboardFormats = kUsersClipboard;
    input.pasteTakenAfterPolls = 2;  // the target asks for the text on the third look
  }
  RunOutcome Paste(std::string_view text, StopRequest stop = {}) {
    return RunExpansion(text, kTarget, input, clipboard, clock, std::move(stop),
                        {.pasteIn = "1cv8.exe"}, &notes);
  }
  RunNotes notes;
};

const EventLog kProbe = {"Probe 0x500"};
const EventLog kCtrlV = {"Input 4", "Key 0x11 scan 0x1D flags 0", "Key 0x56 scan 0x00 flags 0",
                         "Key 0x56 scan 0x00 flags 2", "Key 0x11 scan 0x1D flags 2"};
// Two looks in vain, a pause before each next one, then the text taken, the
// settle, and the user's three formats back.
const EventLog kTakenAtThirdLook = {"PasteTaken no", "Pause 5",        "PasteTaken no",
                                    "Pause 5",       "PasteTaken yes", "Pause 30",
                                    "RestoreClipboard 3"};

EventLog PasteOf(const std::string& shownText) {
  return Join({{"SaveClipboard", "OfferPaste " + shownText}, kCtrlV, kTakenAtThirdLook});
}

TEST(PasteWay, EachStretchIsPastedAndTheClipboardPutBackAfterTheTargetTookIt) {
  struct Case {
    const char* why;
    std::string text;  // UTF-8
    EventLog expected;
  };
  const Case cases[] = {
      {"one stretch", "Добрый день", Join({kProbe, PasteOf("Добрый день")})},
      // Every line break as the clipboard's convention has it; a surrogate
      // pair as its two units.
      {"line breaks and an emoji", "a\r\nb\nc\rd [U+1F600]",
       Join({kProbe, PasteOf("a\r\nb\r\nc\r\nd <0xD83D><0xDE00>")})},
      // A key tag between two stretches is pressed after the first paste
      // and its put-back, as keyboard input.
      {"a key between two stretches", "Имя[TAB]Фамилия",
       Join({kProbe, PasteOf("Имя"), KeyTag(0x09), PasteOf("Фамилия")})},
      {"keys only", "[TAB][ENTER]", Join({kProbe, KeyTag(0x09), KeyTag(0x0D)})},
      // A computed tag joins the stretch it stands in.
      {"a tag that is text", "[x]y", Join({kProbe, PasteOf("[x]y")})},
      // The caret goes back once everything is pasted.
      {"the caret marker", "Уважаемый [КУРСОР]!",
       Join({kProbe, PasteOf("Уважаемый !"), CaretLefts(1)})},
  };
  for (const Case& c : cases) {
    Pasting t;
    EXPECT_EQ(t.Paste(Utf8ToCp1251(c.text)), RunOutcome::Completed) << c.why;
    EXPECT_EQ(t.log, c.expected) << c.why;
    EXPECT_EQ(t.input.clipboardFormats, kUsersClipboard) << c.why;
    EXPECT_FALSE(t.notes.typedInsteadOfPasting) << c.why;
  }
}

TEST(PasteWay, ConsoleWindowsPasteWithShiftInsert) {
  Pasting t;
  t.input.classNames[kTarget.window] = "ConsoleWindowClass";
  EXPECT_EQ(t.Paste("dir"), RunOutcome::Completed);
  EXPECT_EQ(t.log, Join({kProbe,
                         {"SaveClipboard", "OfferPaste dir", "Input 4",
                          "Key 0x10 scan 0x2A flags 0", "Key 0x2D scan 0x00 flags 1",
                          "Key 0x2D scan 0x00 flags 3", "Key 0x10 scan 0x2A flags 2"},
                         kTakenAtThirdLook}));
}

// Whatever keeps the paste from happening, the stretch is typed as keyboard
// input and the user's clipboard holds what it held.
TEST(PasteWay, WhatCannotBePastedIsTypedAndTheClipboardKept) {
  const EventLog notTakenInASecond = [] {
    EventLog out;
    for (int waited = 0; waited < kPasteWaitMs; waited += kPastePollMs) {
      out.push_back("PasteTaken no");
      out.push_back("Pause 5");
    }
    out.push_back("PasteTaken no");
    return out;
  }();
  struct Case {
    const char* why;
    void (*arrange)(FakeInput&);
    EventLog expected;
  };
  const Case cases[] = {
      {"a clipboard that cannot be saved is never lent",
       [](FakeInput& in) { in.clipboardUnreadable = true; },
       Join({kProbe, {"SaveClipboard failed", "Input 4"}, UnicodeKeys(u"ok")})},
      {"a clipboard another program holds",
       [](FakeInput& in) { in.offerRefusals = 1; },
       Join({kProbe, {"SaveClipboard", "OfferPaste refused", "RestoreClipboard 3", "Input 4"},
             UnicodeKeys(u"ok")})},
      {"a target that never asks for the text",
       [](FakeInput& in) { in.pasteTakenAfterPolls = -1; },
       Join({kProbe, {"SaveClipboard", "OfferPaste ok"}, kCtrlV, notTakenInASecond,
             {"RestoreClipboard 3", "Input 4"}, UnicodeKeys(u"ok")})},
  };
  for (const Case& c : cases) {
    Pasting t;
    c.arrange(t.input);
    EXPECT_EQ(t.Paste("ok"), RunOutcome::Completed) << c.why;
    EXPECT_EQ(t.log, c.expected) << c.why;
    EXPECT_TRUE(t.notes.typedInsteadOfPasting) << c.why;
    EXPECT_FALSE(t.notes.clipboardNotRestored) << c.why;
    if (!t.input.clipboardUnreadable) {
      EXPECT_EQ(t.input.clipboardFormats, kUsersClipboard) << c.why;
    }
    EXPECT_EQ(t.input.pasted, u"") << c.why;
  }
}

// A clipboard held by another program right after the paste is tried again
// for a while; one that stays held is told.
TEST(PasteWay, ThePutBackWaitsForAClipboardHeldElsewhere) {
  Pasting held;
  held.input.restoreRefusals = 3;
  EXPECT_EQ(held.Paste("x"), RunOutcome::Completed);
  EXPECT_EQ(held.input.clipboardFormats, kUsersClipboard);
  EXPECT_FALSE(held.notes.clipboardNotRestored);

  Pasting kept;
  kept.input.restoreRefusals = 1000;
  EXPECT_EQ(kept.Paste("x"), RunOutcome::Completed);
  EXPECT_TRUE(kept.notes.clipboardNotRestored);
  EXPECT_EQ(kept.input.pasted, u"x");
}

// A run that ends while the target has the text on offer still puts the
// user's clipboard back, and types nothing more.
TEST(PasteWay, ARunEndedDuringTheWaitPutsTheClipboardBack) {
  Pasting stopped;
  stopped.input.pasteTakenAfterPolls = -1;
  int looks = 0;
  EXPECT_EQ(stopped.Paste("x[TAB]y", [&] { return ++looks > 3; }), RunOutcome::Stopped);
  EXPECT_EQ(stopped.input.clipboardFormats, kUsersClipboard);
  EXPECT_EQ(stopped.log.back(), "RestoreClipboard 3");

  Pasting closed;
  closed.input.pasteTakenAfterPolls = -1;
  AtWait(closed.input, 2, [&] { closed.input.closed.insert(kTarget.window); });
  EXPECT_EQ(closed.Paste("x[TAB]y"), RunOutcome::TargetClosed);
  EXPECT_EQ(closed.input.clipboardFormats, kUsersClipboard);
  EXPECT_EQ(closed.log.back(), "RestoreClipboard 3");
}

// Windows' timer makes each 5 ms look at least 16 ms: the wait still ends
// after a second, not after two hundred looks (over three seconds).
TEST(PasteWay, TheWaitForThePasteLastsASecondOnACoarseTimer) {
  Pasting t;
  t.input.timerStepMs = 16;
  t.input.pasteTakenAfterPolls = -1;
  EXPECT_EQ(t.Paste("ok"), RunOutcome::Completed);
  EXPECT_TRUE(t.notes.typedInsteadOfPasting);
  EXPECT_GE(t.input.pausedMs, kPasteWaitMs);
  EXPECT_LT(t.input.pausedMs, kPasteWaitMs + 16);
}

}  // namespace
}  // namespace qs
