// The typing of a typed abbreviation: Backspaces, the entry's text as a pick
// types it, the ending key; in that order even into a slow window.
#include "expansion/abbreviation_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/typing_log.h"
#include "platform/key_codes.h"

namespace qs::test {
namespace {

const TypingTarget kTarget{0x500, 77, kFocus};

// The fake gives Enter its scan code, as MapVirtualKey does, and the others none.
EventLog Press(std::uint8_t vk) {
  const std::string key = "Key " + Hex(vk) + " scan " + (vk == 0x0D ? "0x1C" : "0x00") + " flags ";
  return {key + "0", key + "2"};
}

EventLog Erase(std::size_t count) {
  EventLog out;
  for (std::size_t i = 0; i < count; ++i) out = Join({out, Press(0x08)});
  return out;
}

class AbbreviationRunTest : public ::testing::Test {
 protected:
  AbbreviationRunTest() {
    // The system passes every key event through our hook at once.
    fake.input.onKeyEvent = [this](std::uint8_t, bool) { ++passed; };
  }

  RunOutcome Run(std::string_view text, AbbreviationEdges edges, StopRequest stop = {}) {
    return RunAbbreviationExpansion(text, edges, kTarget, fake.input, fake.clipboard, fake.clock,
                                    [this] { return passed; }, nullptr, std::move(stop));
  }

  FakePlatform fake;
  std::uint64_t passed = 0;
};

TEST_F(AbbreviationRunTest, ErasesTypesTheTextThenTheEndingKey) {
  struct Case {
    const char* name;
    std::string text;
    AbbreviationEdges edges;
    EventLog expected;
  };
  const Case cases[] = {
      {"space", "Hi", {3, EndingKey::Space}, Join({Erase(3), Chars("Hi"), Press(0x20)})},
      {"Tab", "Hi", {2, EndingKey::Tab}, Join({Erase(2), Chars("Hi"), Press(0x09)})},
      {"Enter", "Hi", {30, EndingKey::Enter}, Join({Erase(30), Chars("Hi"), Press(0x0D)})},
      {"the text's own tags", "a[TAB]b[x]", {2, EndingKey::Enter},
       Join({Erase(2), Chars("a"), KeyTag(0x09), Chars("b[x]"), Press(0x0D)})},
      {"Cyrillic", "\xC0\xE4\xF0\xE5\xF1", {3, EndingKey::Space},
       Join({Erase(3), Chars("\xC0\xE4\xF0\xE5\xF1"), Press(0x20)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.log.clear();
    fake.input.roundTrips = 0;
    EXPECT_EQ(Run(c.text, c.edges), RunOutcome::Completed);
    EXPECT_EQ(fake.log, c.expected);
    // The target works through the erase (a key and its character per
    // event) before the first character is posted.
    EXPECT_GE(fake.input.roundTrips, static_cast<int>(4 * c.edges.erase + 1));
  }
}

// A window slower than the run takes its posted characters before its
// input: without the wait the text would arrive before the Backspaces, and
// they would eat its start.
TEST_F(AbbreviationRunTest, ASlowWindowTakesTheBackspacesFirst) {
  for (const int idle : {0, 12}) {  // 12: more than the count of round trips leaves to spare
    SCOPED_TRACE("round trips answered idly: " + std::to_string(idle));
    fake.input.slowTarget = true;
    fake.input.idleRoundTrips = idle;
    fake.input.handled.clear();
    EXPECT_EQ(Run("Hi", {3, EndingKey::Space}), RunOutcome::Completed);
    fake.input.HandleQueued();
    EXPECT_EQ(fake.input.handled, "{0x08}{0x08}{0x08}Hi{0x20}");
  }
}

// Our Backspaces reach the window only once our own hook has let them
// through: the run waits for that, and goes on after a while without it.
TEST_F(AbbreviationRunTest, WaitsForTheEraseToPassTheHook) {
  fake.input.onKeyEvent = nullptr;
  fake.input.onProcessMessages = [this] { passed = 4; };  // the hook's calls, handled in the wait
  EXPECT_EQ(Run("Hi", {2, EndingKey::Space}), RunOutcome::Completed);
  EXPECT_EQ(fake.log, Join({Erase(2), {"Pause 2"}, Chars("Hi"), Press(0x20)}));

  fake.log.clear();
  EXPECT_EQ(Run("Hi", {1, EndingKey::Space}), RunOutcome::Completed);
  EXPECT_EQ(fake.input.pausedMs, kHookPassStepMs + kHookPassWaitMs);
  EXPECT_EQ(TypedText(fake.log), "Hi");

  // On Windows' coarse timer the wait lasts its time, not its hundred steps.
  fake.input.pausedMs = 0;
  fake.input.timerStepMs = 16;
  EXPECT_EQ(Run("Hi", {1, EndingKey::Space}), RunOutcome::Completed);
  EXPECT_GE(fake.input.pausedMs, kHookPassWaitMs);
  EXPECT_LT(fake.input.pausedMs, kHookPassWaitMs + 16);
}

// A Ctrl the user still holds would make each Backspace a Ctrl+Backspace
// (a whole word gone) and the ending key a command: its release is waited
// for before the erase and again before the ending key.
TEST_F(AbbreviationRunTest, HeldModifiersAreLetGoFirst) {
  fake.input.modifierHeldPolls = 2;
  EXPECT_EQ(Run("Hi", {2, EndingKey::Space}), RunOutcome::Completed);
  EXPECT_EQ(fake.log, Join({{"Pause 10", "Pause 10"}, Erase(2), Chars("Hi"), Press(0x20)}));

  fake.log.clear();
  fake.input.onProcessMessages = [this] { fake.input.modifierHeldPolls = 1; };  // during the erase
  EXPECT_EQ(Run("Hi", {1, EndingKey::Enter}), RunOutcome::Completed);
  EXPECT_EQ(fake.log, Join({Erase(1), Chars("Hi"), {"Pause 10"}, Press(0x0D)}));
}

TEST_F(AbbreviationRunTest, ATargetGoneOrAStopEndsTheRun) {
  fake.input.closed = {0x500, kFocus};
  EXPECT_EQ(Run("Hi", {3, EndingKey::Space}), RunOutcome::TargetClosed);
  EXPECT_TRUE(fake.log.empty());  // no key lands in another program

  fake.input.closed.clear();
  fake.input.onProcessMessages = [this] { fake.input.closed = {0x500, kFocus}; };
  EXPECT_EQ(Run("Hi", {1, EndingKey::Space}), RunOutcome::TargetClosed);
  EXPECT_EQ(fake.log, Join({Erase(1), {"Char 0x501 0x48 failed"}}));

  fake.input.closed.clear();
  fake.log.clear();
  bool stop = false;
  fake.input.onProcessMessages = [&] { stop = true; };
  EXPECT_EQ(Run("Hi", {1, EndingKey::Space}, [&] { return stop; }), RunOutcome::Stopped);
  EXPECT_EQ(fake.log, Erase(1));
}

// Another program in front, at the start or once the text is typed: its
// Backspaces or its ending key would land there, so none is sent.
TEST_F(AbbreviationRunTest, AnotherProgramInFrontEndsTheRun) {
  const EventLog waited = InFrontWaitInVain();
  fake.input.otherInFrontAfter = true;
  EXPECT_EQ(Run("Hi", {3, EndingKey::Enter}), RunOutcome::TargetLeft);
  EXPECT_EQ(fake.log, waited);

  fake.log.clear();
  fake.input.otherInFront = {false};  // the user goes over once the erase has gone
  EXPECT_EQ(Run("Hi", {1, EndingKey::Enter}), RunOutcome::TargetLeft);
  EXPECT_EQ(TypedText(fake.log), "Hi");
  ASSERT_GE(fake.log.size(), waited.size());
  EXPECT_EQ(EventLog(fake.log.end() - static_cast<long>(waited.size()), fake.log.end()), waited);
}

// The keys held since the match, typed again: characters as Unicode keys
// (a character beyond U+FFFF as its two units), whatever the modifiers are
// now; a key that types none as itself, with its scan code and the
// extended flag of an arrow.
TEST(HeldKeyEventsTest, CharactersAsUnicodeOtherKeysAsThemselves) {
  auto key = [](std::uint8_t vk, std::uint8_t scan, bool extended, KeyText text) {
    HookedKey k;
    k.vk = vk;
    k.scan = scan;
    k.extended = extended;
    k.text = text;
    return k;
  };
  auto chars = [](std::u32string_view s) {
    KeyText t{KeyText::Kind::Characters, {}, 0};
    for (const char32_t c : s) t.characters[t.count++] = c;
    return t;
  };
  auto unicode = [](char16_t unit) {
    return std::vector<KeyboardEvent>{{0, unit, kKeyUnicode}, {0, unit, kKeyUnicode | kKeyUp}};
  };
  auto own = [](std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) {
    return std::vector<KeyboardEvent>{{vk, scan, flags}, {vk, scan, flags | kKeyUp}};
  };
  auto join = [](std::initializer_list<std::vector<KeyboardEvent>> parts) {
    std::vector<KeyboardEvent> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Case {
    const char* name;
    std::vector<HookedKey> keys;
    std::vector<KeyboardEvent> expected;
  };
  const Case cases[] = {
      {"a letter", {key('X', 0x2D, false, chars(U"x"))}, unicode(u'x')},
      {"Cyrillic", {key(0xBA, 0x27, false, chars(U"\u0436"))}, unicode(u'\u0436')},
      {"beyond U+FFFF", {key(0xDF, 0, false, chars(U"\U0001F600"))},
       join({unicode(0xD83D), unicode(0xDE00)})},
      {"a dead key's two characters", {key(0xDE, 0x28, false, chars(U"\u00B4e"))},
       join({unicode(u'\u00B4'), unicode(u'e')})},
      {"Backspace types a control character", {key(kVkBack, 0x0E, false, chars(U"\b"))},
       own(kVkBack, 0x0E, 0)},
      {"Enter", {key(kVkReturn, 0x1C, false, chars(U"\r"))}, own(kVkReturn, 0x1C, 0)},
      {"an arrow", {key(kVkLeft, 0x4B, true, {})}, own(kVkLeft, 0x4B, kKeyExtended)},
      {"in order", {key('A', 0x1E, false, chars(U"a")), key(kVkDelete, 0x53, true, {})},
       join({unicode(u'a'), own(kVkDelete, 0x53, kKeyExtended)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HeldKeyEvents(c.keys), c.expected);
  }
}

// The held keys handed over by the hook, sent batch by batch until none is
// left; a batch passes the hook before the next is taken. A hold that
// ended early leaves the abbreviation: only its ending key is typed.
class HeldKeysTest : public AbbreviationRunTest, public HeldKeysPort {
 protected:
  bool HoldIntact() override { return intact; }
  std::vector<HookedKey> TakeHeldKeys() override {
    log.push_back("take after " + std::to_string(passed));
    if (batches.empty()) return {};
    std::vector<HookedKey> next = std::move(batches.front());
    batches.erase(batches.begin());
    return next;
  }
  static HookedKey Letter(char32_t c) {
    HookedKey k;
    k.vk = static_cast<std::uint8_t>(c);
    k.text = KeyText{KeyText::Kind::Characters, {c}, 1};
    return k;
  }

  bool intact = true;
  std::vector<std::vector<HookedKey>> batches;
  std::vector<std::string> log;
};

TEST_F(HeldKeysTest, AreSentInBatchesAfterThePreviousPassedTheHook) {
  // The hook lets each sent event through at once.
  const InjectedKeyCount passedHook = [this] {
    passed = static_cast<std::uint64_t>(std::count_if(
        fake.log.begin(), fake.log.end(), [](const std::string& l) { return l.rfind("Unicode", 0) == 0; }));
    return passed;
  };
  batches = {{Letter(U'x'), Letter(U'y')}, {Letter(U'z')}};
  ReleaseHeldKeys(*this, fake.input, passedHook);
  EXPECT_EQ(log, (std::vector<std::string>{"take after 0", "take after 4", "take after 6"}));
  EXPECT_EQ(fake.log, (EventLog{"Input 4", "Unicode 0x78 down", "Unicode 0x78 up",
                                "Unicode 0x79 down", "Unicode 0x79 up", "Input 2",
                                "Unicode 0x7A down", "Unicode 0x7A up"}));

  batches = {{Letter(U'x')}};
  fake.log.clear();
  log.clear();
  ReleaseHeldKeys(*this, fake.input, passedHook, false);
  EXPECT_TRUE(fake.log.empty());  // no window of theirs in front: dropped
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(HeldKeysTest, AHoldEndedEarlyLeavesTheAbbreviation) {
  intact = false;
  EXPECT_EQ(RunAbbreviationExpansion("Hi", {3, EndingKey::Space}, kTarget, fake.input,
                                     fake.clipboard, fake.clock, [this] { return passed; }, this),
            RunOutcome::Completed);
  EXPECT_EQ(fake.log, Press(0x20));
}

}  // namespace
}  // namespace qs::test
