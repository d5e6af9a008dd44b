// A run that types by keyboard input: for a target that takes no posted
// characters, or one on the user's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "expansion/expansion_run.h"
#include "fakes/fake_platform.h"
#include "fakes/typing_log.h"
#include "unit/expansion/caret_log.h"
#include "model/cp1251.h"

namespace qs {
namespace {

using namespace test;

// A target whose frame takes no posted characters.
struct Emulating : Typing {
  Emulating() { input.classNames[kTarget.window] = "ApplicationFrameWindow"; }
};

// The lines of one SendInput call: its size, then its events.
EventLog Batch(const EventLog& events) {
  return Join({{"Input " + std::to_string(events.size())}, events});
}

const EventLog kProbe = {"Probe 0x500"};

TEST(KeyboardInput, CharactersAndKeysInTheirOrder) {
  struct Case {
    std::string text;
    EventLog expected;
  };
  const Case cases[] = {
      {"", {}},
      {"ab", Join({kProbe, Batch(UnicodeKeys(u"ab"))})},
      {Utf8ToCp1251("Ёж"), Join({kProbe, Batch(UnicodeKeys(u"Ёж"))})},
      // Every line break is one press of Enter.
      {"a\r\nb", Join({kProbe, Batch(Join({UnicodeKeys(u"a"), kEnterPress, UnicodeKeys(u"b")}))})},
      {"a\rb\nc", Join({kProbe, Batch(Join({UnicodeKeys(u"a"), kEnterPress, UnicodeKeys(u"b"),
                                            kEnterPress, UnicodeKeys(u"c")}))})},
      {"\n\r\r\n", Join({kProbe, Batch(Join({kEnterPress, kEnterPress, kEnterPress}))})},
      {"\t", Join({kProbe, Batch(UnicodeKeys(u"\t"))})},
      {"[U+1F600]", Join({kProbe, Batch(UnicodeKeys(u"\xD83D\xDE00"))})},
      {"[U+2713]x", Join({kProbe, Batch(UnicodeKeys(u"\u2713")), Batch(UnicodeKeys(u"x"))})},
      // Keys are the same events as when posting, sent where they stand.
      {"a[TAB]b", Join({kProbe, Batch(UnicodeKeys(u"a")), KeyTag(0x09), Batch(UnicodeKeys(u"b"))})},
      {"[ENTER]", Join({kProbe, KeyTag(0x0D)})},
      {"[SHIFTENTER]x",
       Join({kProbe,
             {"Key 0x10 scan 0x2A flags 0", "Key 0x0D scan 0x00 flags 3",
              "Key 0x0D scan 0x00 flags 1", "Key 0x0D scan 0x00 flags 3",
              "Key 0x10 scan 0x2A flags 2", "Pause 50"},
             Batch(UnicodeKeys(u"x"))})},
      {"[x]", Join({kProbe, Batch(UnicodeKeys(u"[")), Batch(UnicodeKeys(u"x")),
                    Batch(UnicodeKeys(u"]"))})},
  };
  for (const Case& c : cases) {
    Emulating t;
    t.input.slowTarget = true;  // no catch-up is needed, so none may be asked for
    EXPECT_EQ(t.Run(c.text), RunOutcome::Completed);
    EXPECT_EQ(t.log, c.expected) << Cp1251ToUtf8(c.text);
    EXPECT_EQ(t.input.roundTrips, 0) << Cp1251ToUtf8(c.text);
  }
}

// Tab moves the focus when the target takes the key, and the characters
// behind it in the input queue follow it there.
TEST(KeyboardInput, TheTargetTakesEverythingInOrder) {
  Emulating t;
  t.input.slowTarget = true;
  EXPECT_EQ(t.Run("login[TAB]pass\r\n[U+1F600]"), RunOutcome::Completed);
  t.input.HandleQueued();
  EXPECT_EQ(t.input.handled, "login{0x09}pass{0x0D}<0xD83D><0xDE00>");
}

// Each call holds whole characters and at most kInputBatchEvents events,
// and the program's own messages are handled after each.
TEST(KeyboardInput, LongTextsGoInBatches) {
  Emulating t;
  t.input.logProcessMessages = true;
  std::string text;
  for (int i = 0; i < 700; ++i) text += i % 7 == 6 ? "\r\n" : "x";
  EXPECT_EQ(t.Run(text), RunOutcome::Completed);

  std::size_t batches = 0;
  std::size_t events = 0;
  for (std::size_t i = 1; i < t.log.size();) {  // after the probe
    ASSERT_EQ(t.log[i].rfind("Input ", 0), 0u) << "line " << i;
    const std::size_t size = std::stoul(t.log[i].substr(6));
    EXPECT_LE(size, kInputBatchEvents);
    ASSERT_LT(i + size + 1, t.log.size());
    EXPECT_EQ(t.log[i + size + 1], "Pump");
    // Whole presses: a press, then the release of the same key.
    for (std::size_t e = i + 1; e <= i + size; e += 2) {
      const std::string& press = t.log[e];
      const std::string& release = t.log[e + 1];
      EXPECT_EQ(press.substr(0, press.rfind(' ')), release.substr(0, release.rfind(' ')));
    }
    ++batches;
    events += size;
    i += size + 2;
  }
  EXPECT_EQ(events, 2u * 700u);  // 600 characters and 100 Enter presses
  // Presses of two events fill a call up to 126: one more surrogate pair
  // would not fit into the 128.
  EXPECT_EQ(batches, (events + 125) / 126);
  EXPECT_EQ(std::count(t.log.begin(), t.log.end(), kEnterPress[0]), 100);
}

TEST(KeyboardInput, WaitsForTheModifierKeysToBeReleased) {
  struct Case {
    int heldPolls;
    long long waitedMs;
  };
  const Case cases[] = {{0, 0}, {1, 10}, {3, 30}, {1000, kModifierWaitMs}};
  for (const Case& c : cases) {
    Emulating t;
    t.input.modifierHeldPolls = c.heldPolls;
    EXPECT_EQ(t.Run("a[TAB]b"), RunOutcome::Completed);
    EXPECT_EQ(t.input.pausedMs, c.waitedMs + 50) << c.heldPolls;
    const EventLog waits(static_cast<std::size_t>(c.waitedMs / kModifierPollMs), "Pause 10");
    EXPECT_EQ(t.log, Join({kProbe, waits, Batch(UnicodeKeys(u"a")), KeyTag(0x09),
                           Batch(UnicodeKeys(u"b"))}))
        << c.heldPolls;
  }
  // A key tag first waits the same way.
  Emulating t;
  t.input.modifierHeldPolls = 1;
  t.Run("[TAB]");
  EXPECT_EQ(t.log, Join({kProbe, {"Pause 10"}, KeyTag(0x09)}));
}

// The system would drop the input unseen; the refused probe tells first.
TEST(KeyboardInput, AProgramRunningAsAdministratorIsRefusedBeforeAnyInput) {
  for (const std::string text : {"abc", "[TAB]abc", "[U+2713]"}) {
    Emulating t;
    t.input.probeResult = PostResult::AccessDenied;
    EXPECT_EQ(t.Run(text), RunOutcome::TargetRefused) << text;
    EXPECT_EQ(t.log, (EventLog{"Probe 0x500 access-denied"})) << text;
  }
}

TEST(KeyboardInput, InputTheSystemDidNotTakeIsSentAgain) {
  Emulating t;
  t.input.inputTaken = {1, 0};
  EXPECT_EQ(t.Run("ab"), RunOutcome::Completed);
  EXPECT_EQ(t.log, Join({kProbe,
                         {"Input 4 took 1", "Unicode 0x61 down", "Pause 10", "Input 3 took 0",
                          "Pause 10", "Input 3", "Unicode 0x61 up"},
                         UnicodeKeys(u"b")}));

  Emulating blocked;
  blocked.input.inputTaken.assign(1000, 0);
  EXPECT_EQ(blocked.Run("ab"), RunOutcome::TargetRefused);
  EXPECT_EQ(blocked.input.pausedMs, kQueueFullGiveUpMs);
}

// Between batches, where the program's own messages are handled, a stop
// request or a closed target ends the run; nothing more goes out.
TEST(KeyboardInput, AStopOrAClosedTargetEndsTheRunBetweenBatches) {
  const std::string text(200, 'x');
  const std::size_t firstBatch = (kInputBatchEvents - 4) / 2 + 1;
  const EventLog sent = Join({kProbe, Batch(UnicodeKeys(std::u16string(firstBatch, u'x')))});

  Emulating stopped;
  bool stop = false;
  AtWait(stopped.input, 1, [&] { stop = true; });
  EXPECT_EQ(stopped.Run(text, [&] { return stop; }), RunOutcome::Stopped);
  EXPECT_EQ(stopped.log, sent);

  Emulating closed;
  AtWait(closed.input, 1, [&] { closed.input.closed = {0x500, kFocus}; });
  EXPECT_EQ(closed.Run(text), RunOutcome::TargetClosed);
  EXPECT_EQ(closed.log, sent);

  Emulating waiting;  // in the wait for the modifier keys
  waiting.input.modifierHeldPolls = 1000;
  bool leave = false;
  AtWait(waiting.input, 2, [&] { leave = true; });
  EXPECT_EQ(waiting.Run(text, [&] { return leave; }), RunOutcome::Stopped);
  EXPECT_EQ(waiting.log, Join({kProbe, {"Pause 10", "Pause 10"}}));
}

// Keys go to the program in front. When the user goes over to another
// program mid-run, the keys wait a moment for the target to come back and
// the run ends if it does not; posted characters still reach the target.
TEST(KeyboardInput, KeysWaitForTheTargetInFrontOrEndTheRun) {
  const int grace = kInFrontGraceMs / kQueueFullRetryMs;
  const EventLog gone = InFrontWaitInVain();
  struct Case {
    const char* what;
    bool emulate;
    std::string text;
    std::deque<bool> otherInFront;  // the answers, in order
    bool thenOther;                 // the answer after them
    RunOutcome outcome;
    EventLog sent;
  };
  const std::deque<bool> back(static_cast<std::size_t>(grace), true);
  const Case cases[] = {
      {"keyboard input, away for good", true, "ab[TAB]c", {false}, true, RunOutcome::TargetLeft,
       Join({kProbe, Batch(UnicodeKeys(u"ab")), gone})},
      {"keyboard input, back within the moment", true, "ab", {true, true, true}, false,
       RunOutcome::Completed,
       Join({kProbe, {"Pause 10", "Pause 10", "Pause 10"}, Batch(UnicodeKeys(u"ab"))})},
      {"posting, away before a key tag", false, "a[TAB]b", {}, true, RunOutcome::TargetLeft,
       Join({Chars("a"), gone})},
      {"posting, characters only", false, "ab", {}, true, RunOutcome::Completed, Chars("ab")},
      {"posting, back at the last moment", false, "a[TAB]", back, false, RunOutcome::Completed,
       Join({Chars("a"), gone, KeyTag(0x09)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Typing t;
    if (c.emulate) t.input.classNames[kTarget.window] = "ApplicationFrameWindow";
    t.input.otherInFront = c.otherInFront;
    t.input.otherInFrontAfter = c.thenOther;
    EXPECT_EQ(t.Run(c.text), c.outcome);
    EXPECT_EQ(t.log, c.sent);
  }
}

// A target that closes leaves the front as well: the run says it closed,
// not that the user went elsewhere.
TEST(KeyboardInput, ATargetClosingWhileTheKeysWaitIsClosedNotLeft) {
  Typing t;
  t.input.otherInFrontAfter = true;
  // Closed during the first pause of the wait.
  AtWait(t.input, 2, [&] { t.input.closed = {kTarget.window, kFocus}; });
  EXPECT_EQ(t.Run("a[TAB]"), RunOutcome::TargetClosed);
  EXPECT_EQ(t.log, Join({Chars("a"), {"Pause 10"}}));
}

// A stop asked for while the keys wait ends the wait.
TEST(KeyboardInput, AStopEndsTheWaitForTheTargetInFront) {
  Typing t;
  t.input.otherInFrontAfter = true;
  bool stop = false;
  AtWait(t.input, 2, [&] { stop = true; });
  EXPECT_EQ(t.Run("[TAB]", [&] { return stop; }), RunOutcome::Stopped);
  EXPECT_EQ(t.log, (EventLog{"Pause 10", "Pause 10"}));
}

// Each of the three conditions, seen through the run.
TEST(KeyboardInput, TheRunTypesByKeyboardForEachCondition) {
  struct Case {
    const char* why;
    std::function<void(FakeInput&)> setUp;
    std::string emulateIn;
    bool keyboard;
  };
  const Case cases[] = {
      {"an ordinary window", [](FakeInput&) {}, "", false},
      {"a focus window of a Store program",
       [](FakeInput& in) { in.classNames[kFocus] = "Windows.UI.Core.CoreWindow"; }, "", true},
      {"a program on the list", [](FakeInput& in) { in.executables[0x500] = "PuTTY.exe"; },
       "WindowsTerminal.exe; putty.exe", true},
      {"a program not on the list", [](FakeInput& in) { in.executables[0x500] = "notepad.exe"; },
       "WindowsTerminal.exe; putty.exe", false},
  };
  for (const Case& c : cases) {
    Typing t;
    c.setUp(t.input);
    EXPECT_EQ(t.Run("a", {}, c.emulateIn), RunOutcome::Completed);
    EXPECT_EQ(t.log, c.keyboard ? Join({kProbe, Batch(UnicodeKeys(u"a"))}) : Chars("a")) << c.why;
  }
  // A target thread without a focus window.
  EventLog log;
  FakeInput input(log);
  FakeClipboard clipboard(log);
  FakeClock clock;
  EXPECT_EQ(RunExpansion("a", {0x500, 77, 0}, input, clipboard, clock), RunOutcome::Completed);
  EXPECT_EQ(log, Join({kProbe, Batch(UnicodeKeys(u"a"))}));
}

// Keyboard input counts the characters as posting does: a line break is
// one press of Enter and one Left, a surrogate pair two Unicode keys and
// one Left. The Lefts are keys as the key tags are, after the text.
TEST(KeyboardInput, TheCaretGoesBackToTheMarker) {
  struct Case {
    std::string text;
    EventLog expected;
  };
  const Case cases[] = {
      {Utf8ToCp1251("Уважаемый [КУРСОР],\r\nС уважением"),
       Join({kProbe, Batch(UnicodeKeys(u"Уважаемый ")),
             Batch(Join({UnicodeKeys(u","), kEnterPress, UnicodeKeys(u"С уважением")})),
             CaretLefts(13)})},
      {Utf8ToCp1251("[КУРСОР][U+1F600]\n"),
       Join({kProbe, Batch(UnicodeKeys(u"\xD83D\xDE00")), Batch(kEnterPress), CaretLefts(2)})},
      {Utf8ToCp1251("[КУРСОР]a[TAB]b"),
       Join({kProbe, Batch(UnicodeKeys(u"a")), KeyTag(0x09), Batch(UnicodeKeys(u"b")),
             CaretLefts(3)})},
      {Utf8ToCp1251("[КУРСОР]a[RIGHT]"), Join({kProbe, Batch(UnicodeKeys(u"a")), KeyTag(0x27)})},
  };
  for (const Case& c : cases) {
    Emulating t;
    EXPECT_EQ(t.Run(c.text), RunOutcome::Completed);
    EXPECT_EQ(t.log, c.expected) << Cp1251ToUtf8(c.text);
  }
}

// A modifier pressed after the text's first keys (the user reaching for
// Shift to type on) is waited out again before the Lefts.
TEST(KeyboardInput, TheLeftsWaitForAModifierPressedDuringTheRun) {
  Emulating t;
  AtWait(t.input, 1, [&] { t.input.modifierHeldPolls = 2; });
  EXPECT_EQ(t.Run(Utf8ToCp1251("[КУРСОР]ab")), RunOutcome::Completed);
  EXPECT_EQ(t.log, Join({kProbe, Batch(UnicodeKeys(u"ab")), {"Pause 10", "Pause 10"},
                         CaretLefts(2)}));
}

}  // namespace
}  // namespace qs
