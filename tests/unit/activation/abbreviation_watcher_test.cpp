// The keyboard hook's listener: the word typed in another program, and the
// abbreviation typed as a whole word that Space, Tab or Enter expands.
#include "activation/abbreviation_watcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"
#include "model/cp1251.h"
#include "platform/key_codes.h"

namespace qs::test {
namespace {

constexpr WindowHandle kPasswordField = 0x502;
constexpr WindowHandle kOurWindow = 0x700;  // the search window

// The keys of a case, as a user presses them. Characters are typed on the
// fake layout (a space presses Space); a token in braces is one key or
// event: {BS} {LEFT} {HOME} {DEL} {ESC} {TAB} {ENTER} {DEAD} {CLICK}, {FOCUS}
// (the focus moves to another field), {PASSWORD} (to a password field),
// {CTRL+V} {CTRL+SPACE} {CTRL+BS}, {SHIFT+ENTER} {SHIFT+TAB} {SHIFT+SPACE},
// {OURS} (the program's own window comes to the front), {BACK} (the
// program typed into is in front again), {INJ:x} (another program injects
// x), {OWN:x} (the program itself injects x), {PASTE} {APPS} (a paste,
// by the keyboard or the context menu), {RUN} and {DONE} (a run of the
// program starts and ends), {WAIT} (600 ms pass).
void Press(FakeKeyboardHook& hook, FakeInput& input, std::u32string_view keys,
           AbbreviationWatcher* watcher = nullptr) {
  auto key = [&](std::uint8_t vk, KeyText text = {}, bool shortcut = false) {
    hook.Key(vk, true, text, shortcut);
    hook.Key(vk, false);
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != U'{') {
      hook.Type(keys.substr(i, 1));
      continue;
    }
    const std::size_t end = keys.find(U'}', i);
    const std::u32string_view token = keys.substr(i + 1, end - i - 1);
    i = end;
    if (token == U"BS") {
      key(kVkBack, CharacterText(U'\b'));
    } else if (token == U"LEFT") {
      key(kVkLeft);
    } else if (token == U"HOME") {
      key(kVkHome);
    } else if (token == U"DEL") {
      key(kVkDelete);
    } else if (token == U"ESC") {
      key(kVkEscape, CharacterText(U'\x1B'));
    } else if (token == U"TAB") {
      key(kVkTab, CharacterText(U'\t'));
    } else if (token == U"ENTER") {
      key(kVkReturn, CharacterText(U'\r'));
    } else if (token == U"DEAD") {
      key(0xDE, KeyText{KeyText::Kind::DeadKey, {}, 0});
    } else if (token == U"CLICK") {
      hook.Click();
    } else if (token == U"FOCUS") {
      input.focusOfThread[77] = 0x503;
    } else if (token == U"PASSWORD") {
      input.focusOfThread[77] = kPasswordField;
    } else if (token == U"CTRL+V") {
      key(kVkControl, {}, true);
      key('V', CharacterText(U'\x16'), true);
    } else if (token == U"CTRL+SPACE") {
      key(kVkSpace, CharacterText(U' '), true);
    } else if (token == U"CTRL+BS") {
      key(kVkBack, CharacterText(U'\x7F'), true);
    } else if (token.substr(0, 6) == U"SHIFT+") {
      hook.shiftHeld = true;
      if (token == U"SHIFT+ENTER") key(kVkReturn, CharacterText(U'\r'));
      if (token == U"SHIFT+TAB") key(kVkTab, CharacterText(U'\t'));
      if (token == U"SHIFT+SPACE") key(kVkSpace, CharacterText(U' '));
      hook.shiftHeld = false;
    } else if (token == U"OURS") {
      input.foreground = kOurWindow;
    } else if (token == U"BACK") {
      input.foreground = 0x500;
    } else if (token.substr(0, 4) == U"INJ:") {
      hook.Injected(FakeKeyOf(token[4]), true, CharacterText(token[4]));
      hook.Injected(FakeKeyOf(token[4]), false);
    } else if (token.substr(0, 4) == U"OWN:") {
      input.KeyEvent(FakeKeyOf(token[4]), 0, 0);
      input.KeyEvent(FakeKeyOf(token[4]), 0, 2);
    } else if (token == U"PASTE") {
      hook.shiftHeld = true;
      key(kVkInsert);
      hook.shiftHeld = false;
    } else if (token == U"APPS") {
      key(0x5D);
    } else if (token == U"WAIT") {
      hook.nowMs += 600;
    } else if (token == U"RUN" || token == U"DONE") {
      if (watcher) watcher->SetRunUnderWay(token == U"RUN");
    } else {
      FAIL() << "unknown key token";
    }
  }
}

std::u32string Utf32(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) out += cp1251_detail::NextCodePoint(utf8, i);
  return out;
}

const std::string kThirty = "abcdefghijklmnopqrstuvwxyz0123";

EntryModel Abbreviations() {
  EntryModel m;
  const std::string none(NoGroupName());
  m.AppendEntry("Address", "  Address text\r\n", none, "adr");
  m.AppendEntry(Utf8ToCp1251("Адрес"), Utf8ToCp1251("Москва"), none, Utf8ToCp1251("адр"));
  m.AppendEntry("Signature", "Signed", none, ";sig");
  m.AppendEntry("Short", "short sig", none, "sig");
  m.AppendEntry("Slash", "a or b", none, "a/b");
  m.AppendEntry("Long", "thirty", none, kThirty);
  return m;
}

struct Typed {
  std::string text;
  std::size_t erase;
  EndingKey ending;
};

class AbbreviationWatcherTest : public ::testing::Test {
 protected:
  AbbreviationWatcherTest() {
    hook.passwordFields = {kPasswordField};
    hook.ownWindows = {kOurWindow};
    watcher.Watch(Abbreviations());
  }

  // Presses the keys and delivers the posted messages.
  std::vector<Typed> Run(std::u32string_view keys) {
    Press(hook, fake.input, keys, &watcher);
    hook.DeliverPosted();
    return std::move(typed);
  }

  // What the program does once the run has typed the ending key: it takes
  // the keys the hook held meanwhile, characters as they are, other keys
  // as {vk}.
  void Released() {
    intact.push_back(watcher.HoldIntact());
    for (auto keys = watcher.TakeHeldKeys(); !keys.empty(); keys = watcher.TakeHeldKeys()) {
      for (const HookedKey& k : keys) {
        if (k.text.kind == KeyText::Kind::Characters && k.text.characters[0] >= 0x20) {
          released.append(k.text.characters.data(), k.text.count);
        } else {
          released += U"{" + std::u32string(1, static_cast<char32_t>(k.vk)) + U"}";
        }
      }
    }
  }

  FakePlatform fake;
  FakeKeyboardHook& hook = fake.keyboardHook;
  std::vector<Typed> typed;
  std::vector<bool> intact;  // HoldIntact as each run asked it
  std::u32string released;
  std::vector<WindowHandle> askedForName;  // the windows whose program was asked for
  AbbreviationWatcher watcher{hook,
                              [this](TypedAbbreviation t) {
                                typed.push_back({t.text, t.edges.erase, t.edges.ending});
                                EXPECT_EQ(t.target.window, 0x500u);
                                EXPECT_EQ(t.target.thread, 77u);
                                Released();
                              },
                              [this](WindowHandle window) {
                                askedForName.push_back(window);
                                return fake.input.ExecutableName(window);
                              }};
};

TEST_F(AbbreviationWatcherTest, ExpandsOnlyAWholeWord) {
  struct Case {
    const char* name;
    std::u32string keys;
    std::optional<Typed> expected;
  };
  const Typed address{"Address text", 3, EndingKey::Space};
  const Case cases[] = {
      {"first word", U"adr ", address},
      {"ended by Tab", U"adr{TAB}", Typed{"Address text", 3, EndingKey::Tab}},
      {"ended by Enter", U"adr{ENTER}", Typed{"Address text", 3, EndingKey::Enter}},
      {"after a space", U"word adr ", address},
      {"after Tab", U"word{TAB}adr ", address},
      {"after Enter", U"word{ENTER}adr ", address},
      {"after punctuation", U"word,adr ", address},
      {"after a quote", U"\u00ABadr ", address},
      {"inside a longer word", U"xadr ", std::nullopt},
      {"the start of a longer word", U"adrx ", std::nullopt},
      {"after a digit", U"1adr ", std::nullopt},
      {"letter case counts", U"ADR ", std::nullopt},
      {"Cyrillic", U"адр ", Typed{"Москва", 3, EndingKey::Space}},
      {"Latin keys of the same places", U"flh ", std::nullopt},
      {"punctuation inside", U"x a/b ", Typed{"a or b", 3, EndingKey::Space}},
      {"punctuation first", U";sig ", Typed{"Signed", 4, EndingKey::Space}},
      {"the longest whole word wins", U"x ;sig ", Typed{"Signed", 4, EndingKey::Space}},
      {"a shorter whole word after punctuation", U"x;sig ",
       Typed{"short sig", 3, EndingKey::Space}},
      {"Ctrl+Space is no ending key", U"adr{CTRL+SPACE}", std::nullopt},
      {"Shift+Space ends as Space does", U"adr{SHIFT+SPACE}", address},
      {"Shift+Enter is no ending key", U"adr{SHIFT+ENTER}", std::nullopt},
      {"Shift+Tab is no ending key", U"adr{SHIFT+TAB}", std::nullopt},
      {"Shift+Enter stands between words", U"x{SHIFT+ENTER}adr ", address},
      // The program's own search window takes a query.
      {"typed into the search window", U"{OURS}adr ", std::nullopt},
      {"the search window, then the program again", U"{OURS}x{BACK}adr ", address},
      // Backspace
      {"a typo taken back", U"adx{BS}r ", address},
      {"a longer word cut back", U"adrx{BS} ", address},
      {"erasing into what came before", U"adr{BS}{BS}{BS}{BS}adr ", std::nullopt},
      {"Ctrl+Backspace", U"x{CTRL+BS}adr ", std::nullopt},
      // Resets: what comes next is a word of its own.
      {"an arrow key", U"x{LEFT}adr ", address},
      {"Home", U"x{HOME}adr ", address},
      {"Delete", U"x{DEL}adr ", address},
      {"Esc", U"x{ESC}adr ", address},
      {"a mouse button", U"x{CLICK}adr ", address},
      {"the focus moved", U"x{FOCUS}adr ", address},
      // Breaks: what comes next may continue a word we did not see.
      {"a dead key", U"{DEAD}adr ", std::nullopt},
      {"a dead key, then a space", U"{DEAD} adr ", address},
      {"Ctrl+V", U"{CTRL+V}adr ", std::nullopt},
      // Other programs' keys are typing; the program's own are not.
      {"another program's key before", U"{INJ:x}adr ", std::nullopt},
      {"another program's key inside", U"ad{INJ:x}r ", std::nullopt},
      {"another program types it", U"{INJ:a}{INJ:d}{INJ:r}{INJ: }", address},
      {"another program's ending key", U"adr{INJ: }", address},
      {"our own key before", U"{OWN:x}adr ", address},
      {"our own ending key", U"adr{OWN: }", std::nullopt},
      // Pastes change the text where we cannot see.
      {"Shift+Insert inside", U"ad{PASTE}r ", std::nullopt},
      {"Shift+Insert before", U"{PASTE}adr ", std::nullopt},
      {"Shift+Insert, then a space", U"{PASTE} adr ", address},
      {"the context-menu key inside", U"ad{APPS}r ", std::nullopt},
      // A run of ours types meanwhile: nothing is matched, and what was
      // typed among its characters is no part of the next word.
      {"typed during a run", U"{RUN}adr {DONE}", std::nullopt},
      {"a word of its own during a run", U"{RUN}x adr {DONE}", std::nullopt},
      {"begun during a run", U"{RUN}ad{DONE}r ", std::nullopt},
      {"typed once the run is done", U"{RUN}adr {DONE}adr ", address},
      // The word holds 30 characters.
      {"30 characters", Utf32(" " + kThirty + " "), Typed{"thirty", 30, EndingKey::Space}},
      {"30 characters after a letter", Utf32("x" + kThirty + " "), std::nullopt},
      {"30 characters after punctuation", Utf32("," + kThirty + " "),
       Typed{"thirty", 30, EndingKey::Space}},
      {"the end of a longer word", Utf32(kThirty + "adr "), std::nullopt},
      // A password field is left alone.
      {"password field", U"{PASSWORD}adr ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.input.foreground = 0x500;
    fake.input.focusOfThread[77] = 0x501;
    Run(U"{CLICK}");
    const std::vector<Typed> got = Run(c.keys);
    ASSERT_EQ(got.size(), c.expected ? 1u : 0u);
    if (!c.expected) continue;
    EXPECT_EQ(Cp1251ToUtf8(got[0].text), c.expected->text);
    EXPECT_EQ(got[0].erase, c.expected->erase);
    EXPECT_EQ(got[0].ending, c.expected->ending);
  }
}

// The window gets every key but the ending one: not its press, its repeats
// or its release. Until the program has typed the expansion, the next keys
// are held for it; after that they are the window's again.
TEST_F(AbbreviationWatcherTest, KeepsTheEndingKeyFromTheWindow) {
  hook.Type(U"adr");
  EXPECT_TRUE(hook.Key(kVkTab, true, CharacterText(U'\t')));
  EXPECT_TRUE(hook.Key(kVkTab, true, CharacterText(U'\t')));  // held: a repeat
  EXPECT_EQ(hook.posted, 1);
  EXPECT_TRUE(hook.Key(kVkTab, false));
  EXPECT_TRUE(hook.Key(kVkTab, true, CharacterText(U'\t')));  // a new press: held
  EXPECT_FALSE(hook.Key(kVkTab, false));
  EXPECT_EQ(hook.passed, U"adr");
  hook.DeliverPosted();
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].ending, EndingKey::Tab);
  EXPECT_EQ(released, U"{\t}");
  EXPECT_FALSE(hook.Key(kVkTab, true, CharacterText(U'\t')));
  EXPECT_EQ(hook.passed, U"adr\t");
}

// Found in the hook, handed over from the posted message once; a second
// abbreviation typed before the program has typed the first is held as
// plain text, and the next one after that is found again. The program's
// own keys count as they pass.
TEST_F(AbbreviationWatcherTest, HandsOverEachAbbreviationOnce) {
  Press(hook, fake.input, U"adr адр ");
  EXPECT_EQ(hook.posted, 1);
  EXPECT_TRUE(typed.empty());
  const std::uint64_t before = watcher.injectedKeysSeen();
  fake.input.KeyEvent(kVkBack, 0x0E, 0);
  EXPECT_EQ(watcher.injectedKeysSeen(), before + 1);
  hook.DeliverPosted();
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].text, "Address text");
  EXPECT_EQ(released, U"адр ");
  Press(hook, fake.input, U"адр ");
  hook.DeliverPosted();
  ASSERT_EQ(typed.size(), 2u);
  EXPECT_EQ(Cp1251ToUtf8(typed[1].text), "Москва");
}

// Keys typed after the ending key, before the program's thread has typed
// the expansion, would reach the field first and be what the erase takes.
// They are held and handed to the program in order; modifiers pass. What
// cannot be typed again as it was, and the bounds, end the hold: those keys
// go through, and the run, told so, erases nothing.
TEST_F(AbbreviationWatcherTest, HoldsTheKeysTypedBeforeTheExpansion) {
  struct Case {
    const char* name;
    std::u32string gap;       // typed after "adr ", before the posted message
    std::u32string released;  // held, then handed over
    std::u32string passed;    // reached the window in the gap
    bool intact;
  };
  const std::u32string x32(32, U'x');
  const Case cases[] = {
      {"letters", U"xy", U"xy", U"", true},
      {"keys that type nothing", U"x{BS}{LEFT}{DEL}{ENTER}",
       U"x{\b}{\x25}{\x2E}{\r}", U"", true},
      {"a second abbreviation is text", U"адр ", U"адр ", U"", true},
      {"another program's keys", U"{INJ:x}", U"x", U"", true},
      {"Shift with a character", U"{SHIFT+SPACE}", U" ", U"", true},
      {"the program's own window", U"{OURS}x{BACK}y", U"y", U"x", true},
      {"a shortcut ends the hold", U"x{CTRL+V}y", U"x", U"\x16y", false},
      {"Shift with a key that types nothing", U"x{SHIFT+TAB}y", U"x", U"\ty", false},
      {"a dead key", U"x{DEAD}y", U"x", U"y", false},
      {"as many keys as held at most", x32, x32, U"", true},
      {"one key too many", x32 + U"yz", x32, U"yz", false},
      {"within the time", U"x{WAIT}y", U"xy", U"", true},
      {"past the time", U"x{WAIT}y{WAIT}z", U"xy", U"z", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.input.foreground = 0x500;
    Run(U"{CLICK}");
    Press(hook, fake.input, U"adr ");
    ASSERT_EQ(hook.posted, 1);
    hook.passed.clear();
    released.clear();
    intact.clear();
    Press(hook, fake.input, c.gap, &watcher);
    EXPECT_EQ(hook.passed, c.passed);
    const std::vector<Typed> got = Run(U"");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "Address text");
    EXPECT_EQ(released, c.released);
    EXPECT_EQ(intact, std::vector<bool>{c.intact});
    // The hold is over: keys reach the window, and abbreviations expand.
    hook.passed.clear();
    EXPECT_EQ(Run(U"{CLICK}x adr ").size(), 1u);
    EXPECT_EQ(hook.passed, U"x adr");
  }
}

// The word goes on from the held keys, as typed: the program types them as
// its own keys, which the hook does not follow.
TEST_F(AbbreviationWatcherTest, TheWordGoesOnFromTheHeldKeys) {
  struct Case {
    const char* name;
    std::u32string gap;
    std::u32string then;
    bool expands;
  };
  const Case cases[] = {
      {"begun in the gap", U"ad", U"r ", true},
      {"a word before it", U"x", U"adr ", false},
      {"a space before it", U"x ", U"adr ", true},
      {"taken back in the gap", U"adx{BS}", U"r ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(U"{CLICK}");
    ASSERT_EQ(Run(U"adr " + c.gap).size(), 1u);
    EXPECT_EQ(Run(c.then).size(), c.expands ? 1u : 0u);
  }
}

// The hook is there only while some entry has an abbreviation.
TEST_F(AbbreviationWatcherTest, HooksWhileThereIsAnAbbreviation) {
  EXPECT_TRUE(watcher.hooked());
  EntryModel none;
  none.AppendEntry("a", "b", std::string(NoGroupName()));
  fake.log.clear();
  watcher.Watch(none);
  EXPECT_FALSE(watcher.hooked());
  watcher.Watch(Abbreviations());
  watcher.Watch(Abbreviations());  // already there
  watcher.Stop();
  EXPECT_EQ(fake.log, (EventLog{"Hook off", "Hook on", "Hook off"}));
  hook.refuse = true;
  watcher.Watch(Abbreviations());
  EXPECT_FALSE(watcher.hooked());
}

// A password field that is no edit control is known only to accessibility,
// asked once the hook has answered: the field gets back the ending key it
// was denied, and nothing is erased or typed.
TEST_F(AbbreviationWatcherTest, APasswordFieldOfAnyKindGetsOnlyItsEndingKeyBack) {
  hook.focusIsPassword = true;
  const std::vector<Typed> got = Run(U"adr{ENTER}");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, "");
  EXPECT_EQ(got[0].erase, 0u);
  EXPECT_EQ(got[0].ending, EndingKey::Enter);
}

EntryModel AbbreviationsExceptIn(std::string stored) {
  EntryModel m = Abbreviations();
  m.options().noAbbreviationsIn = std::move(stored);
  return m;
}

// The programs of the list never see an abbreviation expand, and their
// ending key reaches them as typed: nothing is held or sent again. Names
// compare as the emulation list's do.
TEST_F(AbbreviationWatcherTest, NothingExpandsInTheProgramsOfTheList) {
  const struct {
    const char* name;
    std::string list;        // stored form
    std::string executable;  // UTF-8, as the system gives it
    bool expands;
  } cases[] = {
      {"on the list", "game.exe", "game.exe", false},
      {"among others, case and spaces aside", " putty.exe ; MSTSC.EXE ", "mstsc.exe", false},
      {"Cyrillic letters of either case", Utf8ToCp1251("Игра.exe;"), "иГРА.EXE", false},
      {"a character stored as its tag", "caf[U+00E9].exe", "caf\u00E9.exe", false},
      {"another program", "game.exe", "notepad.exe", true},
      {"a part of the name is not the name", "pad.exe", "notepad.exe", true},
      {"the name without .exe is another name", "game", "game.exe", true},
      {"a program the system does not name", "game.exe", "", true},
      {"blank names on the list", " ; ;", "", true},
      {"no list", "", "game.exe", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.input.executables[0x500] = c.executable;
    watcher.Watch(AbbreviationsExceptIn(c.list));
    hook.passed.clear();
    const bool kept = hook.Type(U"adr ");
    hook.DeliverPosted();
    EXPECT_EQ(kept, c.expands);
    EXPECT_EQ(hook.passed, c.expands ? U"adr" : U"adr ");
    EXPECT_EQ(std::exchange(typed, {}).size(), c.expands ? 1u : 0u);
  }
}

// The program is asked for on a match only, once per window while it stays
// in front, and never while the list is empty; a new list is asked anew.
TEST_F(AbbreviationWatcherTest, AProgramIsAskedForOnceAndOnAMatchOnly) {
  constexpr WindowHandle kGame = 0x600;
  fake.input.executables = {{0x500, "notepad.exe"}, {kGame, "game.exe"}};
  Run(U"adr word ");
  EXPECT_TRUE(askedForName.empty());

  watcher.Watch(AbbreviationsExceptIn("game.exe"));
  fake.input.foreground = kGame;
  Run(U"word word ");
  EXPECT_TRUE(askedForName.empty());
  EXPECT_TRUE(Run(U"adr adr{ENTER}").empty());
  EXPECT_EQ(askedForName, std::vector<WindowHandle>{kGame});

  fake.input.foreground = 0x500;
  EXPECT_EQ(Run(U"adr ").size(), 1u);
  EXPECT_EQ(askedForName, (std::vector<WindowHandle>{kGame, 0x500}));

  watcher.Watch(AbbreviationsExceptIn("notepad.exe"));
  EXPECT_TRUE(Run(U"adr ").empty());
  EXPECT_EQ(askedForName, (std::vector<WindowHandle>{kGame, 0x500, 0x500}));
}

// A hook the system dropped without a word (over a sleep, say) is not taken
// for one in place, and the next watch installs it anew.
TEST_F(AbbreviationWatcherTest, AHookTheSystemDroppedIsNotTakenForOne) {
  ASSERT_TRUE(watcher.hooked());
  hook.Drop();
  EXPECT_FALSE(watcher.hooked());
  fake.log.clear();
  watcher.Watch(Abbreviations());
  EXPECT_TRUE(watcher.hooked());
  EXPECT_EQ(fake.log, (EventLog{"Hook off", "Hook on"}));
  EXPECT_EQ(Run(U"adr ").size(), 1u);
}

TEST(EndsWordTest, PunctuationAndSpacesEndWordsLettersAndDigitsDoNot) {
  for (const char32_t c : std::u32string(U" \t,.;:!?\"'()[]{}<>/\\|-_+=*&^%$#@~`\u00A0\u00AB\u00BB"
                                         U"\u2014\u2026\u201C\u2116\u20AC\u3001\uFF0C")) {
    EXPECT_TRUE(EndsWord(c)) << std::hex << static_cast<unsigned>(c);
  }
  for (const char32_t c :
       std::u32string(U"azAZ09\u0451\u0401\u0430\u044F\u00E9\u00DF\u03B1\u4E2D")) {
    EXPECT_FALSE(EndsWord(c)) << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace qs::test
