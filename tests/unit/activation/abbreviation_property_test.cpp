// Typed abbreviations against a model of edit fields: long random streams
// of what a user and the programs around do to a text (letters of several
// scripts and emoji, Backspace, Ctrl+Backspace, arrows, clicks, pastes,
// other programs' injected keys, focus changes, runs of our own under way)
// go through the watcher, and each abbreviation it finds is typed by the
// real abbreviation run into the same model, after a random number of
// further keys (the program's thread takes the hook's message when it
// can). After every expansion the field must hold what it held when the
// ending key was kept, with the abbreviation replaced by its text and the
// ending key, then the keys typed meanwhile, and every other field as it
// was. A hold that ended early leaves the abbreviation: the keys let
// through, the ending key, then the held ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "activation/abbreviation_watcher.h"
#include "expansion/abbreviation_run.h"
#include "fakes/fake_platform.h"
#include "platform/key_codes.h"

namespace qs::test {
namespace {

constexpr WindowHandle kWindow = 0x500;
constexpr ThreadId kThread = 77;
constexpr WindowHandle kFields[] = {0x501, 0x503};

struct Abbreviation {
  std::u32string typed;  // what the user types
  std::string stored;    // as the entry holds it
  std::string text;      // the entry's text, stored
  std::u32string result; // what typing the text puts into the field
};

const std::vector<Abbreviation>& Abbreviations() {
  static const std::vector<Abbreviation> all = {
      {U"adr", "adr", "Address", U"Address"},
      {U"\u0430\u0434\u0440", "\xE0\xE4\xF0", "\xCC\xEE\xF1\xEA\xE2\xE0", U"\u041C\u043E\u0441\u043A\u0432\u0430"},
      {U"\U0001F600x", "[U+1F600]x", "Smile [U+1F680]", U"Smile \U0001F680"},
      {U"x\U0001F600\U0001F600", "x[U+1F600][U+1F600]", "two", U"two"},
      {U";s", ";s", "Signed", U"Signed"},
      {U"sig", "sig", "sig, long", U"sig, long"},
  };
  return all;
}

EntryModel ModelOfAbbreviations() {
  EntryModel model;
  for (const Abbreviation& a : Abbreviations()) {
    model.AppendEntry(a.text, a.text, std::string(NoGroupName()), a.stored);
  }
  return model;
}

// The letters a user types between abbreviations, and what a paste brings.
constexpr char32_t kLetters[] = {U'a', U'd', U'r', U's', U'i', U'g', U'x', U';', U',', U'.',
                                 U'\u0430', U'\u0434', U'\u0440', U'\U0001F600', U'\U0001F680'};
const std::u32string kPastes[] = {U"zz", U"x ", U" ", U"adr", U"\U0001F600"};

struct Field {
  std::u32string text;
  std::size_t caret = 0;
  friend bool operator==(const Field&, const Field&) = default;
};

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Show(const Field& f) {
  return "\"" + Utf8(f.text.substr(0, f.caret)) + "|" + Utf8(f.text.substr(f.caret)) + "\"";
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n'; }

// The edit fields of the window, as an edit control changes them: one
// character at a time, a surrogate pair being one character.
class Desk {
 public:
  Desk() {
    for (const WindowHandle f : kFields) fields[f] = {};
  }
  Field& focused() { return fields[focus]; }
  void Insert(char32_t c) {
    Field& f = focused();
    f.text.insert(f.caret++, 1, c);
  }
  void Insert(std::u32string_view s) {
    for (const char32_t c : s) Insert(c);
  }
  void Backspace() {
    Field& f = focused();
    if (f.caret > 0) f.text.erase(--f.caret, 1);
  }
  // Spaces, then the word before them.
  void CtrlBackspace() {
    Field& f = focused();
    std::size_t from = f.caret;
    while (from > 0 && IsSpace(f.text[from - 1])) --from;
    while (from > 0 && !IsSpace(f.text[from - 1])) --from;
    f.text.erase(from, f.caret - from);
    f.caret = from;
  }
  void Delete() {
    Field& f = focused();
    if (f.caret < f.text.size()) f.text.erase(f.caret, 1);
  }
  void MoveTo(std::size_t caret) { focused().caret = std::min(caret, focused().text.size()); }

  std::map<WindowHandle, Field> fields;
  WindowHandle focus = kFields[0];
};

// What a key does to the fields.
using Act = std::function<void(Desk&)>;

// The typing port of the run, typing into the model: posted characters and
// the run's own keys land in the focused field, and the keys pass the hook
// as the program's own. A Ctrl the user holds turns a Backspace into
// Ctrl+Backspace and an ending key into a command that types nothing.
class DeskTyping : public TypingPort {
 public:
  DeskTyping(Desk& desk, FakeInput& input) : desk_(desk), input_(input) {}

  PostResult PostChar(WindowHandle, char16_t unit) override {
    if (unit >= 0xD800 && unit < 0xDC00) {
      high_ = unit;
      return PostResult::Ok;
    }
    char32_t c = unit;
    if (high_ != 0 && unit >= 0xDC00 && unit < 0xE000) {
      c = 0x10000 + ((char32_t{high_} - 0xD800) << 10) + (unit - 0xDC00);
    }
    high_ = 0;
    desk_.Insert(c);
    return PostResult::Ok;
  }
  PostResult ProbePost(WindowHandle) override { return PostResult::Ok; }
  void KeyEvent(std::uint8_t vk, std::uint8_t, std::uint32_t flags) override {
    const bool down = (flags & kKeyUp) == 0;
    if (input_.onKeyEvent) input_.onKeyEvent(vk, down);
    if (down) Apply(vk);
  }
  std::size_t SendKeyboard(std::span<const KeyboardEvent> events) override {
    for (const KeyboardEvent& e : events) {
      if (input_.onKeyEvent) input_.onKeyEvent(static_cast<std::uint8_t>(e.vk), (e.flags & kKeyUp) == 0);
      if ((e.flags & kKeyUp) == 0 && (e.flags & kKeyUnicode) != 0) {
        PostChar(0, e.scan);
      } else if ((e.flags & kKeyUp) == 0 && releasing) {
        Replay(static_cast<std::uint8_t>(e.vk));
      } else if ((e.flags & kKeyUp) == 0) {
        Apply(static_cast<std::uint8_t>(e.vk));
      }
    }
    return events.size();
  }
  std::uint8_t ScanCodeOf(std::uint8_t) override { return 0; }
  bool ModifierKeyDown() override { return nowMs < ctrlReleasedAtMs; }
  int Pause(int milliseconds) override {
    nowMs += milliseconds;
    return milliseconds;
  }
  bool RoundTrip(WindowHandle, int) override { return true; }
  void ProcessMessages() override {}
  // Every character and key lands at once: nothing is ever left to repaint.
  void RequestRepaint(WindowHandle) override {}
  bool RepaintPending(WindowHandle) override { return false; }
  std::optional<WindowHandle> FocusWindowOf(ThreadId) override { return desk_.focus; }
  bool WindowExists(WindowHandle) override { return true; }
  bool OtherProgramInFront(WindowHandle) override { return false; }
  std::string WindowClassName(WindowHandle) override { return "Edit"; }
  std::string ExecutableName(WindowHandle) override { return "notepad.exe"; }
  char16_t LineBreakUnitFor(WindowHandle) override { return u'\r'; }
  // Notepad is typed into by posting: the clipboard is never lent.
  std::optional<SavedClipboard> SaveClipboard() override { return std::nullopt; }
  bool OfferPaste(std::u16string_view) override { return false; }
  bool PasteTaken() override { return false; }
  bool RestoreClipboard(const SavedClipboard&) override { return false; }

  long long nowMs = 0;
  long long ctrlReleasedAtMs = 0;  // the user holds Ctrl until then
  // The held keys that type no character, as the user pressed them; the
  // program types them again while releasing.
  std::deque<std::pair<std::uint8_t, Act>> replays;
  bool releasing = false;
  std::optional<std::string> fault;

 private:
  void Replay(std::uint8_t vk) {
    if (replays.empty() || replays.front().first != vk) {
      fault = "the program typed key " + std::to_string(vk) + ", not the one held";
      return;
    }
    if (ModifierKeyDown()) fault = "a held key typed again with Ctrl down";
    const Act act = std::move(replays.front().second);
    replays.pop_front();
    act(desk_);
  }

  void Apply(std::uint8_t vk) {
    const bool ctrl = ModifierKeyDown();
    switch (vk) {
      case kVkBack: ctrl ? desk_.CtrlBackspace() : desk_.Backspace(); break;
      case kVkSpace: if (!ctrl) desk_.Insert(U' '); break;
      case kVkTab: if (!ctrl) desk_.Insert(U'\t'); break;
      case kVkReturn: if (!ctrl) desk_.Insert(U'\n'); break;
      default: break;
    }
  }

  Desk& desk_;
  FakeInput& input_;
  char16_t high_ = 0;
};

class AbbreviationProperty {
 public:
  explicit AbbreviationProperty(std::uint32_t seed) : rng_(seed) {
    fake_.input.foreground = kWindow;
    fake_.input.threads = {{kWindow, kThread}};
    fake_.input.focusOfThread = {{kThread, desk_.focus}};
    watcher_.Watch(ModelOfAbbreviations());
  }

  // Runs the stream; the first broken promise, with the step it came at.
  std::optional<std::string> Run(int steps) {
    for (step_ = 0; step_ < steps && !failure_; ++step_) Step();
    if (!failure_) return std::nullopt;
    return "step " + std::to_string(step_ - 1) + ": " + *failure_;
  }
  int expansions() const { return expansions_; }

 private:
  std::size_t Pick(std::size_t n) { return rng_() % n; }
  bool Chance(unsigned percent) { return rng_() % 100 < percent; }

  // One thing the user or a program does.
  void Step() {
    // Ctrl+A and Delete now and then keep the fields short.
    if (desk_.focused().text.size() > 80) {
      Key(kVkA, CharacterText(U'\x01'), [](Desk&) {}, true);
      Key(kVkDelete, {}, [](Desk& d) { d.focused() = {}; });
    }
    const std::size_t what = Pick(100);
    if (what < 75 || (what >= 77 && what < 88)) {
      KeyStep(what);
    } else if (what < 77) {
      hook_.Click();
      desk_.MoveTo(Pick(desk_.focused().text.size() + 1));
    } else if (what < 91) {
      desk_.focus = kFields[Pick(std::size(kFields))];
      fake_.input.focusOfThread[kThread] = desk_.focus;
    } else if (what < 95 && !runUnderWay_) {
      RunUnderWay();
    } else {
      Ending(U"\t\n "[Pick(3)]);
    }
  }

  // One key or a few: what the user (or another program) types, all of
  // it through the hook. `what` below 75 or from 77 to 87.
  void KeyStep(std::size_t what) {
    if (what < 30) {
      TypeAbbreviation();
    } else if (what < 55) {
      UserChar(kLetters[Pick(std::size(kLetters))]);
    } else if (what < 60) {
      UserChar(U' ');
    } else if (what < 66) {
      Key(kVkBack, CharacterText(U'\b'), [](Desk& d) { d.Backspace(); });
    } else if (what < 68) {
      Key(kVkBack, CharacterText(kCharCtrlBackspace), [](Desk& d) { d.CtrlBackspace(); }, true);
    } else if (what < 73) {
      Arrow();
    } else if (what < 75) {
      Key(kVkDelete, {}, [](Desk& d) { d.Delete(); });
    } else if (what < 80) {
      Paste();
    } else if (what < 86) {
      OtherProgramTypes(kLetters[Pick(std::size(kLetters))]);
    } else {
      OtherProgramTypes(U' ');
    }
  }

  // Keys only: between a match and its expansion nothing else happens
  // (a click or another field would move the caret under any erase).
  void GapStep() {
    const std::size_t what = Pick(86);
    KeyStep(what < 75 ? what : what + 2);
  }

  // An abbreviation, often with a stray key inside it, then an ending key.
  void TypeAbbreviation() {
    const Abbreviation& a = Abbreviations()[Pick(Abbreviations().size())];
    if (Chance(50)) UserChar(U' ');
    for (const char32_t c : a.typed) {
      if (Chance(4)) gapOpen_ ? GapStep() : Step();
      UserChar(c);
    }
    if (Chance(10)) gapOpen_ ? GapStep() : Step();
    Ending(U"  \t\n"[Pick(4)]);
  }

  void UserChar(char32_t c) {
    Key(FakeKeyOf(c), CharacterText(c), [c](Desk& d) { d.Insert(c); });
  }

  void OtherProgramTypes(char32_t c) {
    Key(FakeKeyOf(c), CharacterText(c), [c](Desk& d) { d.Insert(c); }, false, true);
  }

  void Ending(char32_t c) {
    const std::uint8_t vk = c == U' ' ? kVkSpace : c == U'\t' ? kVkTab : kVkReturn;
    Key(vk, CharacterText(c == U'\n' ? U'\r' : c), [c](Desk& d) { d.Insert(c); });
  }

  // A key pressed and released. Let through, it acts on the field now;
  // held, once the program types it again; an ending key kept for a match
  // starts the expansion's wait.
  void Key(std::uint8_t vk, KeyText text, Act act, bool shortcut = false, bool injected = false) {
    hook_.nowMs += 5 + static_cast<std::uint32_t>(Pick(50));
    const int postedBefore = hook_.posted;
    const bool kept = injected ? hook_.Injected(vk, true, text) : hook_.Key(vk, true, text, shortcut);
    injected ? hook_.Injected(vk, false) : hook_.Key(vk, false);
    const bool matched = hook_.posted > postedBefore;
    if (!kept) {
      act(desk_);
      if (holdOpen_) passedActs_.push_back(act);
    } else if (matched) {
      AfterMatch();
    } else if (!holdOpen_) {
      failure_ = "a key kept with no abbreviation before it";
    } else {
      heldActs_.push_back(act);
      const bool typesText = text.kind == KeyText::Kind::Characters && text.characters[0] >= 0x20 &&
                             text.characters[0] != 0x7F;
      if (!typesText) typing_.replays.emplace_back(vk, act);
    }
  }

  void Arrow() {
    switch (Pick(4)) {
      case 0: Key(kVkLeft, {}, [](Desk& d) { if (d.focused().caret > 0) --d.focused().caret; }); break;
      case 1:
        Key(kVkRight, {}, [](Desk& d) {
          Field& f = d.focused();
          if (f.caret < f.text.size()) ++f.caret;
        });
        break;
      case 2: Key(kVkHome, {}, [](Desk& d) { d.focused().caret = 0; }); break;
      default: Key(kVkEnd, {}, [](Desk& d) { d.focused().caret = d.focused().text.size(); }); break;
    }
  }

  // Shift+Insert, or the context-menu key and the menu's «Paste».
  void Paste() {
    const std::u32string pasted = kPastes[Pick(std::size(kPastes))];
    if (Chance(50)) {
      hook_.shiftHeld = true;
      Key(kVkInsert, {}, [pasted](Desk& d) { d.Insert(pasted); });
      hook_.shiftHeld = false;
    } else {
      Key(0x5D, {}, [](Desk&) {});
      Key(kVkDown, {}, [](Desk&) {});  // the menu has the keys now
      Key(kVkReturn, CharacterText(U'\r'), [pasted](Desk& d) { d.Insert(pasted); });
    }
  }

  // The ending key was kept: the field as it is now is what the expansion
  // must change. The posted message comes after a few more keys (many,
  // now and then: past the hold's bounds), unless a run is under way (it
  // waits for the run, as the program's queue does); the user may press
  // Ctrl meanwhile and hold it for a moment.
  void AfterMatch() {
    pending_.push_back(desk_);
    holdOpen_ = true;
    heldActs_.clear();
    passedActs_.clear();
    typing_.replays.clear();
    if (runUnderWay_) return;
    if (Chance(15)) typing_.ctrlReleasedAtMs = typing_.nowMs + 10 + static_cast<long long>(Pick(300));
    const std::size_t keys = Chance(5) ? 25 + Pick(20) : Pick(6);
    gapOpen_ = true;
    for (std::size_t i = 0; i < keys && !failure_; ++i) GapStep();
    gapOpen_ = false;
    hook_.DeliverPosted();
  }

  // A run of ours types into the field while the user goes on typing; its
  // characters pass no hook, its keys pass as ours.
  void RunUnderWay() {
    watcher_.SetRunUnderWay(true);
    runUnderWay_ = true;
    const int length = 1 + static_cast<int>(Pick(8));
    for (int i = 0; i < length && !failure_; ++i) {
      switch (Pick(4)) {
        case 0: typing_.PostChar(desk_.focus, u'q'); break;
        case 1: TypeAbbreviation(); break;
        case 2: Step(); break;
        default: typing_.KeyEvent(kVkTab, 0, 0); typing_.KeyEvent(kVkTab, 0, kKeyUp); break;
      }
    }
    if (Chance(50)) typing_.PostChar(desk_.focus, u'q');
    watcher_.SetRunUnderWay(false);
    runUnderWay_ = false;
    hook_.DeliverPosted();
  }

  // The program's side: the run for the abbreviation, under way meanwhile.
  void Expand(const TypedAbbreviation& typed) {
    if (pending_.empty()) {
      failure_ = "an abbreviation no ending key was kept for";
      return;
    }
    const Desk before = pending_.front();
    pending_.pop_front();
    const bool intact = watcher_.HoldIntact();
    const InjectedKeyCount passedHook = [this] { return watcher_.injectedKeysSeen(); };
    watcher_.SetRunUnderWay(true);
    const RunOutcome outcome =
        RunAbbreviationExpansion(typed.text, typed.edges, typed.target, typing_, fake_.clipboard,
                                 fake_.clock, passedHook, &watcher_);
    watcher_.SetRunUnderWay(false);
    typing_.releasing = true;
    ReleaseHeldKeys(watcher_, typing_, passedHook);
    typing_.releasing = false;
    holdOpen_ = false;
    ++expansions_;
    if (typing_.fault) {
      failure_ = *typing_.fault;
      return;
    }
    if (!typing_.replays.empty()) {
      failure_ = "a held key the program never typed";
      return;
    }
    Check(before, typed, outcome, intact);
  }

  void Check(const Desk& before, const TypedAbbreviation& typed, RunOutcome outcome, bool intact) {
    const Abbreviation* a = nullptr;
    for (const Abbreviation& candidate : Abbreviations()) {
      if (candidate.text == typed.text) a = &candidate;
    }
    std::ostringstream why;
    const Field& was = before.fields.at(before.focus);
    if (a == nullptr || outcome != RunOutcome::Completed) {
      why << "unknown text or run " << static_cast<int>(outcome);
    } else {
      const std::u32string ending = typed.edges.ending == EndingKey::Space ? U" "
                                    : typed.edges.ending == EndingKey::Tab ? U"\t"
                                                                          : U"\n";
      Desk expected = before;
      Field& f = expected.fields[before.focus];
      const std::u32string_view head = std::u32string_view(was.text).substr(0, was.caret);
      if (!intact) {
        for (const Act& act : passedActs_) act(expected);
        expected.Insert(ending);
      } else if (head.size() < a->typed.size() || !head.ends_with(a->typed)) {
        why << "the field does not end with the abbreviation " << Utf8(a->typed);
      } else {
        const std::size_t from = was.caret - a->typed.size();
        f.text = was.text.substr(0, from) + a->result + ending + was.text.substr(was.caret);
        f.caret = from + a->result.size() + ending.size();
      }
      if (why.str().empty()) {
        for (const Act& act : heldActs_) act(expected);
        if (desk_.fields == expected.fields) return;
        why << "expected " << Show(f) << (intact ? "" : " (hold ended early)");
      }
    }
    std::ostringstream message;
    message << "before " << Show(was) << ", after " << Show(desk_.fields.at(before.focus)) << ": "
            << why.str() << " (erase " << typed.edges.erase << ")";
    failure_ = message.str();
  }

  std::mt19937 rng_;
  FakePlatform fake_;
  FakeKeyboardHook& hook_ = fake_.keyboardHook;
  Desk desk_;
  DeskTyping typing_{desk_, fake_.input};
  AbbreviationWatcher watcher_{hook_, [this](TypedAbbreviation t) { Expand(t); }};
  std::deque<Desk> pending_;
  // From a match until its held keys are typed: what the keys did.
  bool holdOpen_ = false;
  bool gapOpen_ = false;  // the program's thread has not taken the message yet
  std::vector<Act> heldActs_;
  std::vector<Act> passedActs_;
  bool runUnderWay_ = false;
  int step_ = 0;
  int expansions_ = 0;
  std::optional<std::string> failure_;
};

TEST(AbbreviationPropertyTest, AnExpansionChangesOnlyTheAbbreviationItReplaces) {
  constexpr int kSteps = 12000;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    AbbreviationProperty property(seed);
    const std::optional<std::string> failure = property.Run(kSteps);
    ASSERT_FALSE(failure) << "seed " << seed << ": " << *failure;
    // The stream expands often enough to mean something.
    EXPECT_GT(property.expansions(), kSteps / 20) << "seed " << seed;
  }
}

}  // namespace
}  // namespace qs::test
