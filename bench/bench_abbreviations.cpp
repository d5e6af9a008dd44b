// The keyboard hook's work per key: the abbreviation watcher with 10,000
// abbreviations and with 10, against an empty hook procedure, over the same
// stream of key events (words of typed text, one in twenty of them an
// abbreviation, ended by Space, Tab or Enter). Measured twice: through the
// fake hook, which describes each key from the fake system's windows as
// the Win32 hook does from the real one, and with the keys described from
// compact events in the loop itself, which leaves the listener's own work.
// The system's part of a hook call, the same whatever the procedure, is
// left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "activation/abbreviation_watcher.h"
#include "fakes/fake_platform.h"
#include "model/cp1251.h"
#include "platform/key_codes.h"
#include "best_time.h"

namespace {

using qs::bench::BestSeconds;

// The empty hook procedure: lets every key through.
class EmptySink : public qs::KeyboardHookSink {
 public:
  bool OnKey(const qs::HookedKey&) override { return false; }
  void OnMouseButton() override {}
  void OnPosted() override {}
};

// A word of one script, Latin or Cyrillic, as words are.
std::u32string RandomWord(std::mt19937_64& rng, std::size_t minLength, std::size_t maxLength) {
  static const std::u32string kScripts[] = {U"abcdefghijklmnopqrstuvwxyz",
                                            U"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"};
  const std::u32string& letters = kScripts[rng() % 2];
  std::uniform_int_distribution<std::size_t> length(minLength, maxLength);
  std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
  std::u32string word(length(rng), U'a');
  for (char32_t& c : word) c = letters[letter(rng)];
  return word;
}

std::string Stored(const std::u32string& word) {
  std::string utf8;
  for (const char32_t c : word) qs::AppendUtf8(utf8, c);
  return qs::Utf8ToCp1251(utf8);
}

struct Workload {
  qs::EntryModel model;
  std::vector<std::u32string> abbreviations;
};

// Letters and a digit, some after a semicolon: no word of the random text
// (letters only) is one by chance.
Workload Abbreviations(std::size_t count, std::mt19937_64& rng) {
  Workload w;
  const std::string none(qs::NoGroupName());
  for (std::size_t i = 0; i < count; ++i) {
    std::u32string word = RandomWord(rng, 1, 5) + static_cast<char32_t>(U'0' + i % 10);
    if (i % 10 == 0) word.insert(word.begin(), U';');
    w.abbreviations.push_back(word);
    w.model.AppendEntry("entry " + std::to_string(i), "text of entry " + std::to_string(i), none,
                        Stored(word));
  }
  return w;
}

// A key event as the system reports it, before it is described.
struct RawKey {
  std::uint8_t vk;
  bool down;
  char32_t character;
};

// Each character pressed and released; words end with Space, now and then
// with Tab or Enter.
std::vector<RawKey> Keys(const std::vector<std::u32string>& abbreviations, std::size_t words,
                         std::mt19937_64& rng) {
  std::vector<RawKey> keys;
  std::uniform_int_distribution<std::size_t> pick(0, abbreviations.size() - 1);
  for (std::size_t i = 0; i < words; ++i) {
    const std::u32string word = i % 20 == 0 ? abbreviations[pick(rng)] : RandomWord(rng, 1, 9);
    for (const char32_t c : word) {
      keys.push_back({qs::test::FakeKeyOf(c), true, c});
      keys.push_back({qs::test::FakeKeyOf(c), false, c});
    }
    const std::uint8_t ending =
        i % 15 == 0 ? qs::kVkReturn : i % 7 == 0 ? qs::kVkTab : qs::kVkSpace;
    const char32_t typed = ending == qs::kVkSpace ? U' ' : ending == qs::kVkTab ? U'\t' : U'\r';
    keys.push_back({ending, true, typed});
    keys.push_back({ending, false, typed});
  }
  return keys;
}

// GCC would otherwise guess the sink's type here, where the hook (built
// apart from any sink) cannot, and the empty procedure would cost nothing.
#if defined(__GNUC__) && !defined(__clang__)
#define QS_INDIRECT_CALLS __attribute__((noinline, optimize("no-devirtualize-speculatively")))
#else
#define QS_INDIRECT_CALLS __attribute__((noinline))
#endif

// Through the fake hook: each key described from the fake system.
QS_INDIRECT_CALLS long long ThroughFakeHook(qs::test::FakeKeyboardHook& hook,
                                                    const std::vector<RawKey>& keys) {
  hook.passed.clear();
  long long kept = 0;
  for (const RawKey& key : keys) {
    const qs::KeyText text = key.down ? qs::test::CharacterText(key.character) : qs::KeyText{};
    kept += hook.Key(key.vk, key.down, text) ? 1 : 0;
  }
  return kept;
}

// The listener alone: the description is a few stores into a key kept hot.
QS_INDIRECT_CALLS long long Bare(qs::KeyboardHookSink& sink,
                                         const std::vector<RawKey>& keys) {
  long long kept = 0;
  qs::HookedKey described;
  described.window = 0x500;
  described.thread = 77;
  described.focus = 0x501;
  described.text.kind = qs::KeyText::Kind::Characters;
  described.text.count = 1;
  for (const RawKey& key : keys) {
    described.vk = key.vk;
    described.down = key.down;
    described.text.characters[0] = key.character;
    kept += sink.OnKey(described) ? 1 : 0;
  }
  return kept;
}

struct Figures {
  double empty, many, few;
};

template <typename Deliver>
Figures Measure(const Workload& many, const Workload& few, const std::vector<RawKey>& keysMany,
                const std::vector<RawKey>& keysFew, Deliver deliver, long long& typed) {
  qs::test::FakePlatform emptyFake, manyFake, fewFake;
  EmptySink empty;
  emptyFake.keyboardHook.Install(empty);
  qs::AbbreviationWatcher watcherMany(manyFake.keyboardHook,
                                      [&](qs::TypedAbbreviation) { ++typed; });
  qs::AbbreviationWatcher watcherFew(fewFake.keyboardHook,
                                     [&](qs::TypedAbbreviation) { ++typed; });
  watcherMany.Watch(many.model);
  watcherFew.Watch(few.model);
  long long kept = 0;
  Figures f;
  f.empty = BestSeconds(15, [&] { kept += deliver(emptyFake, empty, keysMany); });
  f.many = BestSeconds(15, [&] {
    kept += deliver(manyFake, watcherMany, keysMany);
    watcherMany.OnPosted();
  });
  f.few = BestSeconds(15, [&] {
    kept += deliver(fewFake, watcherFew, keysFew);
    watcherFew.OnPosted();
  });
  benchmark::DoNotOptimize(kept);
  const double perMany = 1e9 / static_cast<double>(keysMany.size());
  const double perFew = 1e9 / static_cast<double>(keysFew.size());
  f.empty *= perMany;
  f.many *= perMany;
  f.few *= perFew;
  return f;
}

void Print(const char* what, const Figures& f) {
  std::printf("%s\n", what);
  std::printf("  empty hook procedure:          %6.2f ns/key\n", f.empty);
  std::printf("  watcher, 10000 abbreviations:  %6.2f ns/key -> %.2fx\n", f.many, f.many / f.empty);
  std::printf("  watcher, 10 abbreviations:     %6.2f ns/key -> %.2fx\n", f.few, f.few / f.empty);
}

}  // namespace

int main() {
  std::mt19937_64 rng(12);
  const Workload many = Abbreviations(10'000, rng);
  const Workload few = Abbreviations(10, rng);
  const std::vector<RawKey> keysMany = Keys(many.abbreviations, 100'000, rng);
  const std::vector<RawKey> keysFew = Keys(few.abbreviations, 100'000, rng);

  long long typed = 0;
  const Figures fake = Measure(
      many, few, keysMany, keysFew,
      [](qs::test::FakePlatform& p, qs::KeyboardHookSink&, const std::vector<RawKey>& keys) {
        return ThroughFakeHook(p.keyboardHook, keys);
      },
      typed);
  const Figures bare = Measure(
      many, few, keysMany, keysFew,
      [](qs::test::FakePlatform&, qs::KeyboardHookSink& sink, const std::vector<RawKey>& keys) {
        return Bare(sink, keys);
      },
      typed);
  std::printf("keyboard hook, %zu key events of 100000 words, one in twenty an abbreviation\n",
              keysMany.size());
  Print("through the fake hook (each key described from the fake system's windows):", fake);
  Print("the listener alone (keys described in the loop):", bare);
  benchmark::DoNotOptimize(typed);
}
