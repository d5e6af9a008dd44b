#include "expansion/expansion_run.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

#include "expansion/keystrokes.h"
#include "expansion/queue_catch_up.h"
#include "fakes/fake_platform.h"
#include "model/cp1251.h"
#include "fakes/typing_log.h"
#include "unit/expansion/caret_log.h"

namespace qs {
namespace {

using namespace test;

std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }

const EventLog kCtrlEnter = {
    "Key 0x11 scan 0x1D flags 0", "Key 0x0D scan 0x00 flags 3", "Key 0x0D scan 0x00 flags 1",
    "Key 0x0D scan 0x00 flags 3", "Key 0x11 scan 0x1D flags 2", "Pause 50",
};
// The same shape with Shift and its scan code.
const EventLog kShiftEnter = {
    "Key 0x10 scan 0x2A flags 0", "Key 0x0D scan 0x00 flags 3", "Key 0x0D scan 0x00 flags 1",
    "Key 0x0D scan 0x00 flags 3", "Key 0x10 scan 0x2A flags 2", "Pause 50",
};

TEST(RunExpansion, TypesLiteralsAndCarriesOutKeyTags) {
  struct Case {
    std::string text;
    EventLog expected;
  };
  const Case cases[] = {
      {W("Привет"), Chars("\xCF\xF0\xE8\xE2\xE5\xF2")},
      {W("Ёё"), Chars("\xA8\xB8")},
      {"", {}},
      {"a\r\nb", Chars("a\x0D" "b")},
      {"[ENTER]", KeyTag(0x0D)},
      {"[TAB][TAB]", Join({KeyTag(0x09), KeyTag(0x09)})},
      {"[RIGHT][LEFT][UP][DOWN]", Join({KeyTag(0x27), KeyTag(0x25), KeyTag(0x26), KeyTag(0x28)})},
      {"[CTRLENTER]", kCtrlEnter},
      {"ab[CTRLENTER]c", Join({Chars("ab"), kCtrlEnter, Chars("c")})},
      {"[SHIFTENTER]", kShiftEnter},
      {"ab[SHIFTENTER]c[CTRLENTER]", Join({Chars("ab"), kShiftEnter, Chars("c"), kCtrlEnter})},
      {"a]b[TAB]c", Join({Chars("a]b"), KeyTag(0x09), Chars("c")})},
      {"x[TAB]y]z", Join({Chars("x"), KeyTag(0x09), Chars("y]z")})},
      {"one\r\ntwo[ENTER]", Join({Chars("one\rtwo"), KeyTag(0x0D)})},
      // Not tags to us: typed as written, no key pressed.
      {"a[tab]b", Chars("a[tab]b")},
      {"a[ TAB ]b", Chars("a[ TAB ]b")},
      {"a[]b", Chars("a[]b")},
      {"a[b", Chars("a[b")},
      {"a[b[TAB]c", Chars("a[b[TAB]c")},
      {"[[TAB]]", Chars("[[TAB]]")},
      {"[Enter][CTRL ENTER][shiftenter]", Chars("[Enter][CTRL ENTER][shiftenter]")},
      {W("[Ч. из буфера ]"), Chars(W("[Ч. из буфера ]"))},
  };
  for (const Case& c : cases) {
    Typing t;
    EXPECT_EQ(t.Run(c.text), RunOutcome::Completed);
    EXPECT_EQ(t.log, c.expected) << Cp1251ToUtf8(c.text);
  }
}

// A line break of the text, whether CR LF, a lone CR or a lone LF, is one
// posted character: the one the port names for the focus window (a
// multi-line edit takes each of CR and LF as a line break of its own).
TEST(RunExpansion, PostsEachLineBreakAsOneCharacter) {
  struct Case {
    std::string text;
    std::string crPosted;  // posted to a control that takes CR
    std::string lfPosted;  // posted to one that takes only LF
  };
  const Case cases[] = {
      {W("Первая строка\r\nвторая строка"), W("Первая строка\rвторая строка"),
       W("Первая строка\nвторая строка")},
      {"a\rb", "a\rb", "a\nb"},
      {"a\nb", "a\rb", "a\nb"},
      {"\r\n\r\n", "\r\r", "\n\n"},
      {"\n\r", "\r\r", "\n\n"},  // LF then CR: two lone breaks, not a pair
      {"\r\r\n", "\r\r", "\n\n"},
      {"a\r\n\nb\r", "a\r\rb\r", "a\n\nb\n"},
      // In a bracketed text that is no tag, typed as written.
      {"[a\r\nb]", "[a\rb]", "[a\nb]"},
      {"\r\n[x]\n", "\r[x]\r", "\n[x]\n"},
  };
  for (const Case& c : cases) {
    for (const char16_t unit : {u'\r', u'\n'}) {
      Typing t;
      t.input.lineBreakUnits[kFocus] = unit;
      EXPECT_EQ(t.Run(c.text), RunOutcome::Completed);
      const std::string& posted = unit == u'\r' ? c.crPosted : c.lfPosted;
      EXPECT_EQ(t.log, Chars(posted)) << Cp1251ToUtf8(c.text) << " unit " << int{unit};
    }
  }
}

// Tab may take the focus to a control that wants another character for a
// line break: the choice follows the focus.
TEST(RunExpansion, TheLineBreakFollowsTheFocus) {
  Typing t;
  t.input.focusAfterKey[0x09] = 0x502;
  t.input.lineBreakUnits = {{kFocus, u'\r'}, {0x502, u'\n'}};
  EXPECT_EQ(t.Run("a\r\nb[TAB]c\r\nd\re"), RunOutcome::Completed);
  EXPECT_EQ(t.log, Join({Chars("a\rb"), KeyTag(0x09), Chars("c\nd\ne", 0x502)}));
}

// A [U+XXXX] tag types its one character, as one UTF-16 unit or as a
// surrogate pair, high first; any other name after "U+" is typed back.
TEST(RunExpansion, UnicodeTagsTypeTheirCharacter) {
  struct Case {
    std::string text;
    EventLog expected;
  };
  const Case cases[] = {
      {"[U+2713]", Units(u"\u2713")},
      {"[U+00E9][U+04D9]", Units(u"\u00E9\u04D9")},
      {"[U+1F600]", Units(u"\xD83D\xDE00")},
      {"[U+1f600]", Units(u"\xD83D\xDE00")},
      {"[U+10FFFF]", Units(u"\xDBFF\xDFFF")},
      {"[U+010000]", Units(u"\xD800\xDC00")},
      {"[U+0020][U+0041][U+FFFD]", Units(u" A\uFFFD")},
      {W("Ок [U+2713]!"), Units(u"Ок \u2713!")},
      {"a[TAB][U+2192]", Join({Chars("a"), KeyTag(0x09), Units(u"\u2192")})},
      // Not tags: typed as written.
      {"[U+123]", Chars("[U+123]")},
      {"[U+1234567]", Chars("[U+1234567]")},
      {"[U+]", Chars("[U+]")},
      {"[U+12G4]", Chars("[U+12G4]")},
      {"[U+D800][U+DFFF]", Chars("[U+D800][U+DFFF]")},
      {"[U+110000]", Chars("[U+110000]")},
      {"[U+001F]", Chars("[U+001F]")},
      {"[u+2713][U 2713][U+ 2713]", Chars("[u+2713][U 2713][U+ 2713]")},
      {"[[U+2713]]", Chars("[[U+2713]]")},
  };
  for (const Case& c : cases) {
    Typing t;
    EXPECT_EQ(t.Run(c.text), RunOutcome::Completed);
    EXPECT_EQ(t.log, c.expected) << Cp1251ToUtf8(c.text);
  }
}

TEST(RunExpansion, CharactersAfterAKeyFollowTheFocus) {
  Typing t;
  t.input.focusAfterKey[0x09] = 0x502;  // Tab moves to the next field
  EXPECT_EQ(t.Run("a[TAB]b"), RunOutcome::Completed);
  EXPECT_EQ(t.log, Join({Chars("a"), KeyTag(0x09), Chars("b", 0x502)}));
}

TEST(RunExpansion, KeepsTheLastFocusWhenTheQueryFindsNone) {
  for (const std::optional<WindowHandle> after : {std::optional<WindowHandle>{},
                                                   std::optional<WindowHandle>{0}}) {
    Typing t;
    t.input.focusOfThread.clear();
    if (after) t.input.focusOfThread[77] = *after;
    EXPECT_EQ(t.Run("a[ENTER]b"), RunOutcome::Completed);
    EXPECT_EQ(t.log, Join({Chars("a"), KeyTag(0x0D), Chars("b")}));
  }
}

// A target slower than the run still has characters and keys in its queue
// when the run goes on, and takes posted characters before keys. Characters
// after a key must reach it after the key, and in the field the key moved
// the focus to. One that answers some round trips without taking a message
// in between is still waited for, by its repaint.
TEST(RunExpansion, WaitsForASlowTargetToHandleTheKeysBeforeTypingOn) {
  struct Case {
    std::string text;
    std::string handled;  // in the order the target took them
    std::string typedAfterKeys;
  };
  const Case cases[] = {
      {"login[TAB]password", "login{0x09}password", "password"},
      {"ab[ENTER]c", "ab{0x0D}c", "c"},
      {"ab[TAB][CTRLENTER]c", "ab{0x09}{0x11}{0x0D}c", "c"},
      {W("a[TAB][ДД.ММ.ГГГГ]"), "a{0x09}05.03.2024", "05.03.2024"},
      {"a[TAB][x]", "a{0x09}[x]", "[x]"},
  };
  for (const int idle : {0, 12}) {  // 12: more than the count of round trips leaves to spare
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text + ", round trips answered idly: " + std::to_string(idle));
      Typing t;
      t.input.slowTarget = true;
      t.input.idleRoundTrips = idle;
      t.input.focusAfterKey[0x09] = 0x502;
      EXPECT_EQ(t.Run(c.text), RunOutcome::Completed);
      t.input.HandleQueued();
      EXPECT_EQ(t.input.handled, c.handled);
      const WindowHandle after = c.text.find("[TAB]") != std::string::npos ? 0x502 : kFocus;
      const EventLog tail = Chars(c.typedAfterKeys, after);
      ASSERT_GE(t.log.size(), tail.size());
      EXPECT_EQ(EventLog(t.log.end() - static_cast<std::ptrdiff_t>(tail.size()), t.log.end()),
                tail);
    }
  }
}

// Windows' timer makes every short pause at least 16 ms: each wait made of
// them is still counted in the time it took, and ends when it should.
TEST(RunExpansion, WaitsLastTheirTimeOnACoarseTimer) {
  struct Case {
    const char* what;
    std::function<void(FakeInput&)> arrange;
    std::string text;
    RunOutcome outcome;
    int waitMs;   // what the wait is to last
    int otherMs;  // the run's other pauses, on the coarse timer
  };
  const Case cases[] = {
      {"a queue that stays full",
       [](FakeInput& in) { in.postResults.assign(1000, PostResult::QueueFull); }, "ab",
       RunOutcome::TargetRefused, kQueueFullGiveUpMs, 0},
      {"a window that never repaints",
       [](FakeInput& in) {
         in.slowTarget = true;
         in.repaintsNever = true;
       },
       "a[TAB]b", RunOutcome::Completed, kRepaintWaitMs, 64},
      {"another program in front", [](FakeInput& in) { in.otherInFrontAfter = true; }, "[TAB]",
       RunOutcome::TargetLeft, kInFrontGraceMs, 0},
  };
  for (const Case& c : cases) {
    Typing t;
    t.input.timerStepMs = 16;
    c.arrange(t.input);
    EXPECT_EQ(t.Run(c.text), c.outcome) << c.what;
    EXPECT_GE(t.input.pausedMs - c.otherMs, c.waitMs) << c.what;
    EXPECT_LT(t.input.pausedMs - c.otherMs, c.waitMs + 16) << c.what;
  }
}

// A window that never clears its repaint is waited for once in a run; the
// run goes on after the round trips alone for the rest of it.
TEST(RunExpansion, AWindowThatNeverRepaintsIsWaitedForOnce) {
  Typing t;
  t.input.slowTarget = true;
  t.input.repaintsNever = true;
  EXPECT_EQ(t.Run("a[TAB]b[TAB]c"), RunOutcome::Completed);
  EXPECT_EQ(t.input.repaintRequests, (std::vector<WindowHandle>{kFocus}));
  EXPECT_EQ(t.input.pausedMs, 2 * kKeyTagPauseMs + kRepaintWaitMs);
  t.input.HandleQueued();
  EXPECT_EQ(t.input.handled, "a{0x09}b{0x09}c");
}

// Nothing follows the keys: nothing to wait for.
TEST(RunExpansion, DoesNotWaitAfterTheLastKey) {
  Typing t;
  t.input.slowTarget = true;
  EXPECT_EQ(t.Run("abc[TAB][ENTER]"), RunOutcome::Completed);
  EXPECT_EQ(t.input.roundTrips, 0);
}

// A hung or vanished target is asked once and the run goes on.
TEST(RunExpansion, ATargetThatDoesNotAnswerIsNotWaitedFor) {
  Typing t;
  t.input.targetAnswers = false;
  t.input.focusAfterKey[0x09] = 0x502;
  EXPECT_EQ(t.Run("abc[TAB]d"), RunOutcome::Completed);
  EXPECT_EQ(t.input.roundTrips, 1);
  EXPECT_TRUE(t.input.repaintRequests.empty());
  EXPECT_EQ(t.log, Join({Chars("abc"), KeyTag(0x09), Chars("d", 0x502)}));
}

TEST(RunExpansion, EveryKeyTagPausesFiftyMilliseconds) {
  Typing t;
  t.Run("[DOWN][DOWN][DOWN]");
  EXPECT_EQ(t.log, Join({KeyTag(0x28), KeyTag(0x28), KeyTag(0x28)}));
  EXPECT_EQ(t.input.pausedMs, 150);
}

// Ctrl's scan code is asked for each of its two events.
TEST(RunExpansion, CtrlEnterAsksCtrlsScanCodeForEachEvent) {
  struct CountingInput : FakeInput {
    using FakeInput::FakeInput;
    std::uint8_t ScanCodeOf(std::uint8_t vk) override {
      return static_cast<std::uint8_t>(FakeInput::ScanCodeOf(vk) + asked++);
    }
    int asked = 0;
  };
  EventLog log;
  CountingInput input(log);
  FakeClipboard clipboard(log);
  FakeClock clock;
  RunExpansion("[CTRLENTER]", kTarget, input, clipboard, clock);
  EXPECT_EQ(input.asked, 2);
  EXPECT_EQ(log.front(), "Key 0x11 scan 0x1D flags 0");
  EXPECT_EQ(log[4], "Key 0x11 scan 0x1E flags 2");
}

TEST(RunExpansion, HandlesOwnMessagesAfterEveryCharacter) {
  Typing t;
  t.input.logProcessMessages = true;
  t.Run("ab[TAB]");
  EXPECT_EQ(t.log, Join({{"Char 0x501 0x61", "Pump", "Char 0x501 0x62", "Pump"}, KeyTag(0x09)}));
}

TEST(RunExpansion, StopsAtTheFirstCharacterTheWindowRefuses) {
  Typing t;
  t.input.postResults = {PostResult::Ok, PostResult::AccessDenied};
  EXPECT_EQ(t.Run("abc[TAB]d"), RunOutcome::TargetRefused);
  EXPECT_EQ(t.log, (EventLog{"Char 0x501 0x61", "Char 0x501 0x62 access-denied"}));
}

TEST(RunExpansion, RefusedInsideATagsOutputStopsToo) {
  Typing t;
  t.input.postResults = {PostResult::Ok, PostResult::AccessDenied};
  EXPECT_EQ(t.Run("[x]y"), RunOutcome::TargetRefused);
  EXPECT_EQ(t.log, (EventLog{"Char 0x501 0x5B", "Char 0x501 0x78 access-denied"}));
}

TEST(RunExpansion, PassesOverAFailedPost) {
  Typing t;
  t.input.postResults = {PostResult::Failed};
  EXPECT_EQ(t.Run("ab"), RunOutcome::Completed);
  EXPECT_EQ(t.log, (EventLog{"Char 0x501 0x61 failed", "Char 0x501 0x62"}));
}

TEST(RunExpansion, WaitsForRoomInAFullQueue) {
  Typing t;
  t.input.logProcessMessages = true;
  t.input.postResults = {PostResult::QueueFull, PostResult::QueueFull};
  EXPECT_EQ(t.Run("ab"), RunOutcome::Completed);
  EXPECT_EQ(t.log, (EventLog{"Char 0x501 0x61 queue-full", "Pause 10",
                             "Char 0x501 0x61 queue-full", "Pause 10",
                             "Char 0x501 0x61", "Pump", "Char 0x501 0x62", "Pump"}));
}

TEST(RunExpansion, GivesUpOnAQueueThatStaysFull) {
  Typing t;
  t.input.postResults.assign(1000, PostResult::QueueFull);
  EXPECT_EQ(t.Run("ab[TAB]"), RunOutcome::TargetRefused);
  EXPECT_EQ(t.input.pausedMs, 2000);
  EXPECT_EQ(t.log.size(), 201u + 200u);  // the first post, then 200 waits and posts
  EXPECT_EQ(t.log.back(), "Char 0x501 0x61 queue-full");
}

TEST(RunExpansion, AStopRequestEndsTheRunBeforeAnythingMoreIsSent) {
  struct Case {
    const char* where;
    std::string text;
    int wait;
    EventLog sent;
    std::deque<PostResult> posts = {};
    bool slowTarget = false;
    int idleRoundTrips = 0;
  };
  const Case cases[] = {
      {"after a character", "abc", 1, Chars("a")},
      {"in a key tag's pause", "[TAB][TAB]x", 1, KeyTag(0x09)},
      {"in the next key tag's pause", "[TAB][TAB][TAB]", 2, Join({KeyTag(0x09), KeyTag(0x09)})},
      {"waiting for room", "ab", 1, {"Char 0x501 0x61 queue-full", "Pause 10"},
       {PostResult::QueueFull}},
      {"catching up with the keys", "a[TAB]b", 3, Join({Chars("a"), KeyTag(0x09)}), {}, true},
      // 'a', Tab's three events counted twice, and one more: eight round
      // trips, all answered idly, then the first wait for the repaint.
      {"waiting for the repaint", "a[TAB]b", 11, Join({Chars("a"), KeyTag(0x09), {"Pause 2"}}),
       {}, true, 8},
      {"inside a computed tag", W("[ДД.ММ.ГГГГ]x"), 1, Chars("0")},
      {"after a surrogate pair, not inside it", "[U+1F600]x", 1, Units(u"\xD83D\xDE00")},
  };
  for (const Case& c : cases) {
    Typing t;
    t.input.postResults = c.posts;
    t.input.slowTarget = c.slowTarget;
    t.input.idleRoundTrips = c.idleRoundTrips;
    bool stop = false;
    AtWait(t.input, c.wait, [&] { stop = true; });
    EXPECT_EQ(RunExpansion(c.text, kTarget, t.input, t.clipboard, t.clock, [&] { return stop; }),
              RunOutcome::Stopped)
        << c.where;
    EXPECT_EQ(t.log, c.sent) << c.where;
  }
}

// The target window closed while the run typed: nothing more is sent, not
// even the keys, which would land in whatever window has the focus now.
TEST(RunExpansion, ATargetWindowThatClosesEndsTheRun) {
  struct Case {
    std::string text;
    EventLog sent;
  };
  const Case cases[] = {
      {"abc", {"Char 0x501 0x61", "Char 0x501 0x62 failed"}},
      {"a[TAB]b", Chars("a")},
      {"[TAB][TAB]", KeyTag(0x09)},
      {W("a[ЧЧ:ММ]"), {"Char 0x501 0x61", "Char 0x501 0x30 failed"}},
  };
  for (const Case& c : cases) {
    Typing t;
    AtWait(t.input, 1, [&] { t.input.closed = {0x500, kFocus}; });
    EXPECT_EQ(t.Run(c.text), RunOutcome::TargetClosed) << c.text;
    EXPECT_EQ(t.log, c.sent) << c.text;
  }
}

TEST(RunExpansion, TypesTheDateAndTimeTags) {
  Typing t;
  EXPECT_EQ(t.Run(W("[ДД.ММ.ГГГГ] [ЧЧ:ММ]")), RunOutcome::Completed);
  EXPECT_EQ(t.log, Chars("05.03.2024 09:07"));
}

TEST(RunExpansion, ReadsTheClipboardWhenTheTagIsReached) {
  Typing t;
  t.clipboard.SetText("7");
  EXPECT_EQ(t.Run(W("a[Ч. из буфера]b[Ч. из буфера текстом]")), RunOutcome::Completed);
  EXPECT_EQ(t.clipboard.reads, 2);
  EXPECT_EQ(t.log, Chars(W("a7bсемь")));
}

TEST(RunExpansion, AnUnavailableClipboardEndsTheRun) {
  for (const std::string_view text : {"ab[Ч. из буфера]cd[TAB]", "ab[Ч. из буфера текстом]cd",
                                      "ab[Сумма из буфера прописью]cd"}) {
    Typing t;
    t.clipboard.SetText("5");
    t.clipboard.busy = true;
    EXPECT_EQ(t.Run(W(text)), RunOutcome::ClipboardUnavailable);
    EXPECT_EQ(t.log, Chars("ab"));
  }
}

// The caret goes back over every character typed after the first marker:
// one Left each, a line break of any kind one, a surrogate pair one, Tab,
// Enter and Shift+Enter one, a computed tag what it typed. The marker
// itself types nothing: the run sends what it sends for the text without
// it, then the Lefts.
TEST(RunExpansion, TheCaretGoesBackToTheMarker) {
  struct Case {
    std::string text;
    long long lefts;
  };
  const Case cases[] = {
      {W("Уважаемый [КУРСОР],\r\nС уважением"), 13},
      {W("a[КУРСОР]b\rc\nd"), 5},
      {W("a[КУРСОР]\n\r\r\n"), 3},  // LF, then CR, then CR LF
      {W("[КУРСОР]x[U+1F600]y"), 3},
      {W("[КУРСОР][U+2713][U+10FFFF]"), 2},
      {W("a[КУРСОР]b[TAB]c"), 3},
      {W("a[КУРСОР]b[ENTER]c"), 3},
      {W("a[КУРСОР]b[SHIFTENTER]c"), 3},
      {W("[КУРСОР][TAB][ENTER][SHIFTENTER]"), 3},
      {W("[LEFT]a[CTRLENTER]b[КУРСОР]cd"), 2},  // keys before the marker do not matter
      {W("[КУРСОР][x][U+12]"), 9},                // names that are no tags, typed as written
      // Computed when reached: 05.03.2024 09:07, the clipboard holds "7".
      {W("[КУРСОР][ДД.ММ.ГГГГ]"), 10},
      {W("[КУРСОР][ЧЧ:ММ]!"), 6},
      {W("[КУРСОР][Дата словами+1]"), 17},
      {W("[КУРСОР][Ч. из буфера текстом]"), 4},
      // Only the first marker counts; later ones type nothing.
      {W("a[КУРСОР]b[КУРСОР]c"), 2},
      {W("[КУРСОР][КУРСОР]ab"), 2},
      // Nothing after the marker: no Left, no pause.
      {W("abc[КУРСОР]"), 0},
      {W("[КУРСОР]"), 0},
      // After an arrow or Ctrl+Enter the caret could be anywhere.
      {W("a[КУРСОР]b[LEFT]"), 0},
      {W("a[КУРСОР]b[RIGHT]c"), 0},
      {W("a[КУРСОР][UP]b"), 0},
      {W("a[КУРСОР]b[DOWN]c"), 0},
      {W("a[КУРСОР]b[CTRLENTER]c"), 0},
      {W("a[КУРСОР]b[DOWN]c[КУРСОР]d"), 0},  // a later marker does not bring it back
  };
  const std::string marker = W("[КУРСОР]");
  for (const Case& c : cases) {
    std::string without = c.text;
    for (std::size_t at; (at = without.find(marker)) != std::string::npos;) {
      without.erase(at, marker.size());
    }
    Typing plain;
    plain.clipboard.SetText("7");
    ASSERT_EQ(plain.Run(without), RunOutcome::Completed);
    Typing t;
    t.clipboard.SetText("7");
    EXPECT_EQ(t.Run(c.text), RunOutcome::Completed) << Cp1251ToUtf8(c.text);
    EXPECT_EQ(t.log, Join({plain.log, CaretLefts(c.lefts)})) << Cp1251ToUtf8(c.text);
  }
}

// Only the exact name is the marker.
TEST(RunExpansion, OtherSpellingsOfTheMarkerAreTypedAsWritten) {
  for (const std::string_view text : {"a[курсор]b", "a[КУРСОР ]b", "a[Курсор]b", "a[[КУРСОР]]b"}) {
    Typing t;
    EXPECT_EQ(t.Run(W(text)), RunOutcome::Completed);
    EXPECT_EQ(t.log, Chars(W(text))) << text;
  }
}

// A Left with Shift or Ctrl held would select or jump words; the Lefts
// wait for the user to let go, as keyboard input does before its first
// event, and are left out when a modifier stays down.
TEST(RunExpansion, TheLeftsWaitForTheModifierKeysToBeReleased) {
  struct Case {
    int heldPolls;
    EventLog afterText;
  };
  const EventLog wait(static_cast<std::size_t>(kModifierWaitMs / kModifierPollMs), "Pause 10");
  const Case cases[] = {
      {0, CaretLefts(2)},
      {2, Join({{"Pause 10", "Pause 10"}, CaretLefts(2)})},
      {1000, wait},
  };
  for (const Case& c : cases) {
    Typing t;
    AtWait(t.input, 1, [&] { t.input.modifierHeldPolls = c.heldPolls; });
    EXPECT_EQ(t.Run(W("a[КУРСОР]bc")), RunOutcome::Completed) << c.heldPolls;
    EXPECT_EQ(t.log, Join({Chars("abc"), c.afterText})) << c.heldPolls;
  }
}

// A run that ends before its end leaves the caret where the typing stopped.
TEST(RunExpansion, ARunThatEndsEarlyPressesNoLeft) {
  const EventLog inFrontWait = InFrontWaitInVain();
  struct Case {
    const char* what;
    std::function<void(Typing&, bool& stop)> setUp;
    RunOutcome outcome;
    EventLog sent;
  };
  const Case cases[] = {
      {"stopped after the last character",
       [](Typing& t, bool& stop) { AtWait(t.input, 3, [&stop] { stop = true; }); },
       RunOutcome::Stopped, Chars("abc")},
      {"stopped while the modifiers are held",
       [](Typing& t, bool& stop) {
         t.input.modifierHeldPolls = 1000;
         AtWait(t.input, 5, [&stop] { stop = true; });
       },
       RunOutcome::Stopped, Join({Chars("abc"), {"Pause 10", "Pause 10"}})},
      {"the target closed",
       [](Typing& t, bool&) { AtWait(t.input, 3, [&t] { t.input.closed = {0x500}; }); },
       RunOutcome::TargetClosed, Chars("abc")},
      {"another program in front", [](Typing& t, bool&) { t.input.otherInFrontAfter = true; },
       RunOutcome::TargetLeft, Join({Chars("abc"), inFrontWait})},
      {"the window refused a character",
       [](Typing& t, bool&) { t.input.postResults = {PostResult::Ok, PostResult::AccessDenied}; },
       RunOutcome::TargetRefused, {"Char 0x501 0x61", "Char 0x501 0x62 access-denied"}},
  };
  for (const Case& c : cases) {
    Typing t;
    bool stop = false;
    c.setUp(t, stop);
    EXPECT_EQ(t.Run(W("a[КУРСОР]bc"), [&] { return stop; }), c.outcome) << c.what;
    EXPECT_EQ(t.log, c.sent) << c.what;
  }
  Typing busy;  // a clipboard tag after the marker could not read the clipboard
  busy.clipboard.busy = true;
  EXPECT_EQ(busy.Run(W("a[КУРСОР]b[Ч. из буфера]c")), RunOutcome::ClipboardUnavailable);
  EXPECT_EQ(busy.log, Chars("ab"));
}

}  // namespace
}  // namespace qs
