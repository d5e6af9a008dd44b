// Clipboard poll: the cost of one tick while a large text sits unchanged on
// the clipboard, against the same tick with a tiny text, measured side by
// side; and the tick that captures a new text (read as UTF-8, stored with
// [U+XXXX] tags, cut for its caption), per byte for 1 MiB and for 10 MiB.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "settings/settings_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program started from a Settings.xml of one entry, monitoring the
// clipboard.
void StartMonitoring(qs::test::FakePlatform& fake, qs::MainWindow& app) {
  qs::EntryModel model;
  model.AppendEntry("a", "b", std::string(qs::NoGroupName()));
  model.options().hotkey = 0xC04B;
  model.options().monitorClipboard = true;
  fake.files.files[fake.files.folder + "Settings.xml"] = qs::WriteSettingsXml(model);
  app.FormCreate();
  app.Timer1Timer();
}

// Nanoseconds per unchanged-clipboard tick once the text has been captured.
double NsPerTick(std::size_t textBytes, int ticks) {
  qs::test::FakePlatform fake;
  qs::Platform ports = fake.ports();
  qs::MainWindow app(ports);
  StartMonitoring(fake, app);
  fake.clipboard.SetText(std::string(textBytes, 'x'));
  for (int i = 0; i < 3; ++i) app.Timer4Timer();  // submenu, then the history item
  fake.log.clear();

  const auto start = Clock::now();
  for (int i = 0; i < ticks; ++i) app.Timer4Timer();
  const auto elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  return elapsed / ticks;
}

// Nanoseconds per byte of the one tick that captures a new text, best of
// `rounds`: the program is monitoring and its submenu exists.
double NsPerCapturedByte(const std::string& text, int rounds) {
  qs::test::FakePlatform fake;
  qs::Platform ports = fake.ports();
  qs::MainWindow app(ports);
  StartMonitoring(fake, app);
  fake.clipboard.SetText("first");
  app.Timer4Timer();  // the submenu
  double best = 1e300;
  for (int round = 0; round < rounds; ++round) {
    // Every other round another text, so that each capture adds an item.
    fake.clipboard.SetText(round % 2 ? "x" : text);
    const auto start = Clock::now();
    app.Timer4Timer();
    const auto elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (round % 2 == 0) best = std::min(best, elapsed);
  }
  return best / static_cast<double>(text.size());
}

// Russian text with a check mark, an emoji and brackets now and then.
std::string MixedText(std::size_t bytes) {
  const std::string piece = "Готово ✓ — «текст» [TAB] 😀 и ещё немного слов, ";
  std::string out;
  out.reserve(bytes + piece.size());
  while (out.size() < bytes) out += piece;
  return out;
}

}  // namespace

int main() {
  constexpr int kTicks = 200000;
  double small = 0, large = 0;
  // Alternate the two measurements so drift on a noisy machine hits both.
  for (int round = 0; round < 3; ++round) {
    small += NsPerTick(10, kTicks);
    large += NsPerTick(10u << 20, kTicks);
  }
  small /= 3;
  large /= 3;
  std::printf("clipboard poll tick, unchanged 10-byte text:  %8.1f ns\n", small);
  std::printf("clipboard poll tick, unchanged 10 MiB text:   %8.1f ns\n", large);
  std::printf("ratio 10 MiB / 10 B: %.2fx (goal: within 2x)\n", large / small);

  const double perByte1 = NsPerCapturedByte(MixedText(1u << 20), 10);
  const double perByte10 = NsPerCapturedByte(MixedText(10u << 20), 6);
  std::printf("capture of a new mixed text (Cyrillic, ✓, emoji), per byte:\n");
  std::printf("  1 MiB:  %6.2f ns/byte (%.1f ms)\n", perByte1, perByte1 * (1u << 20) / 1e6);
  std::printf("  10 MiB: %6.2f ns/byte (%.1f ms)\n", perByte10, perByte10 * (10u << 20) / 1e6);
  std::printf("ratio per byte 10 MiB / 1 MiB: %.2fx (linear: about 1x)\n", perByte10 / perByte1);
  return 0;
}
