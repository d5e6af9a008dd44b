// The typing of a typed abbreviation: Backspaces, the entry's text as a pick
// types it, the ending key; in that order even into a slow window.
#include "expansion/abbreviation_run.h"

#include <gtest/gtest.h>

#include "fakes/typing_log.h"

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
                                    [this] { return passed; }, std::move(stop));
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
  fake.input.slowTarget = true;
  EXPECT_EQ(Run("Hi", {3, EndingKey::Space}), RunOutcome::Completed);
  fake.input.HandleQueued();
  EXPECT_EQ(fake.input.handled, "{0x08}{0x08}{0x08}Hi{0x20}");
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
  EXPECT_EQ(fake.input.pausedMs, kHookPassStepMs * (1 + kHookPassSteps));
  EXPECT_EQ(TypedText(fake.log), "Hi");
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

}  // namespace
}  // namespace qs::test
