// Settings.xml load and save, for two files: a realistic one (300 entries,
// menu texts of 30 bytes, inserted texts of 20 to 600 bytes, 12 groups) and
// one at scale (20,000 entries, inserted texts of 200 to 2,000 bytes, a few
// of 64 KiB, 50 groups). Prints for each, measured side by side with its
// baseline in the same run:
// - load (ReadSettingsFile into a model) against a bare pugixml parse of the
//   same bytes;
// - save (WriteSettingsXml and writing the file) against writing the same
//   bytes, once to the page cache and once flushed to the disk;
// - the peak memory of a load as a multiple of the file size.
// Times are the best of several rounds; a round of the small file repeats
// the work until it lasts a few milliseconds. They are the thread's
// processor time (user and system), which other programs on a busy machine
// disturb far less than the clock on the wall; the flushed save is timed on
// the wall clock, since its cost is the wait for the disk.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "counted_heap.h"
#include "settings/settings_file.h"

using bench_heap::CountedAlloc;
using bench_heap::CountedFree;
using bench_heap::g_heapNow;
using bench_heap::g_heapPeak;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Milliseconds of processor time, or of wall time for waits on the disk.
template <typename F>
double Timed(bool wall, F&& work) {
  const auto w0 = Clock::now();
  const double c0 = CpuMs();
  work();
  return wall ? Ms(Clock::now() - w0) : CpuMs() - c0;
}

std::string RandomText(std::mt19937& gen, std::size_t n) {
  // Windows-1251 Cyrillic and Latin letters, spaces, line breaks and tags.
  static const std::string kPieces[] = {"\xCF\xF0\xE8\xE2\xE5\xF2", "hello", " ", "\r\n", "[TAB]",
                                        "\xEC\xE8\xF0", "12345", "[DATE]", "\xC0\xE1\xE2"};
  std::string s;
  s.reserve(n + 8);
  while (s.size() < n) s += kPieces[gen() % std::size(kPieces)];
  s.resize(n);
  s.front() = 'A';  // no trimming at the ends, so that every byte counts
  s.back() = 'z';
  return s;
}

// The shape of a Settings.xml: how many entries and groups, and the range
// of the inserted texts' lengths; every `hugeEvery`-th entry holds 64 KiB.
struct FileShape {
  const char* name;
  int entries;
  int groups;
  std::size_t shortestText;
  std::size_t longestText;
  int hugeEvery;  // 0: none
};

constexpr FileShape kShapes[] = {
    {"realistic", 300, 12, 20, 600, 0},
    {"at scale", 20000, 50, 200, 2000, 4000},
};

qs::EntryModel MakeModel(const FileShape& shape) {
  std::mt19937 gen(2024);
  qs::EntryModel m;
  std::vector<std::string> groups;
  for (int g = 0; g < shape.groups; ++g) {
    groups.push_back("Group " + std::to_string(g) + RandomText(gen, 12));
  }
  for (const auto& g : groups) m.AppendGroup(g);
  std::uniform_int_distribution<std::size_t> longLength(shape.shortestText, shape.longestText);
  for (int i = 0; i < shape.entries; ++i) {
    const bool huge = shape.hugeEvery != 0 && i % shape.hugeEvery == shape.hugeEvery / 2 - 1;
    const std::size_t n = huge ? 65536 : longLength(gen);
    m.AppendEntry(RandomText(gen, 30), RandomText(gen, n), groups[gen() % groups.size()]);
  }
  m.options() = {49227, true, false};
  return m;
}

// As a file port writes: a temporary file beside, optionally flushed to the
// disk, then renamed over the target.
void WriteFileReplacing(const std::string& path, const std::string& bytes, bool flush) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  if (flush) ::fsync(fd);
  ::close(fd);
  if (std::rename(temp.c_str(), path.c_str()) != 0) std::abort();
}

struct Pair {
  std::vector<double> ours;
  std::vector<double> base;
  double Ratio() const {
    return *std::min_element(ours.begin(), ours.end()) / *std::min_element(base.begin(), base.end());
  }
  void Print(const char* what, const char* baseName) const {
    std::printf("%-28s %9.3f ms   %-36s %9.3f ms   ratio %.2f\n", what,
                *std::min_element(ours.begin(), ours.end()), baseName,
                *std::min_element(base.begin(), base.end()), Ratio());
  }
};

constexpr int kRounds = 11;

// How many times a round repeats the work on a document of that size, so
// that a round of a small file is long enough to time.
int RepeatsFor(std::size_t documentBytes) {
  constexpr std::size_t kRoundBytes = 8u << 20;
  return static_cast<int>(std::max<std::size_t>(1, kRoundBytes / documentBytes));
}

// Milliseconds per repetition of `work`, on processor time.
template <typename F>
double PerRepeat(int repeats, F&& work) {
  return Timed(false, [&] {
           for (int i = 0; i < repeats; ++i) work();
         }) /
         repeats;
}

void Measure(const FileShape& shape) {
  const qs::EntryModel model = MakeModel(shape);
  const std::string document = qs::WriteSettingsXml(model);
  const double fileMb = static_cast<double>(document.size()) / (1024.0 * 1024.0);
  const int repeats = RepeatsFor(document.size());
  std::printf("== %s Settings.xml: %zu entries, %zu groups, %zu bytes (%.2f MiB)\n", shape.name,
              model.RowCount(), model.GroupCount() - 1, document.size(), fileMb);
  std::printf("best of %d rounds of %d repetition%s\n", kRounds, repeats, repeats == 1 ? "" : "s");

  qs::test::EventLog log;
  qs::test::FakeFiles files(log);
  files.files[qs::SettingsPath(files)] = document;
  qs::PugiXmlReader reader;

  // Load against a bare parse, alternating so that both see the same machine.
  Pair load;
  for (int r = 0; r < kRounds; ++r) {
    load.base.push_back(PerRepeat(repeats, [&] {
      pugi::xml_document doc;
      if (!doc.load_buffer(document.data(), document.size())) std::abort();
    }));
    load.ours.push_back(PerRepeat(repeats, [&] {
      qs::EntryModel loaded;
      if (qs::ReadSettingsFile(files, reader, loaded).status != qs::LoadStatus::Loaded) std::abort();
      if (loaded.RowCount() != model.RowCount()) std::abort();
    }));
  }

  // Save against writing the same bytes; a flushed save waits for the disk
  // once per round.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qs_bench_settings";
  std::filesystem::create_directories(folder);
  const std::string target = (folder / "Settings.xml").string();
  Pair saveCached;
  Pair saveFlushed;
  for (int r = 0; r < kRounds; ++r) {
    saveCached.base.push_back(
        PerRepeat(repeats, [&] { WriteFileReplacing(target, document, false); }));
    saveCached.ours.push_back(PerRepeat(
        repeats, [&] { WriteFileReplacing(target, qs::WriteSettingsXml(model), false); }));
    saveFlushed.base.push_back(Timed(true, [&] { WriteFileReplacing(target, document, true); }));
    saveFlushed.ours.push_back(
        Timed(true, [&] { WriteFileReplacing(target, qs::WriteSettingsXml(model), true); }));
  }
  std::filesystem::remove_all(folder);

  // Peak heap of one load, above what was allocated before it.
  long long peakAbove = 0;
  {
    const long long before = g_heapNow.load();
    g_heapPeak = before;
    qs::EntryModel loaded;
    qs::ReadSettingsFile(files, reader, loaded);
    peakAbove = g_heapPeak.load() - before;
  }

  load.Print("load (ReadSettingsFile)", "bare pugixml parse (load_buffer)");
  saveCached.Print("save, page cache", "write of the same bytes");
  saveFlushed.Print("save, flushed (fsync)", "write of the same bytes, flushed");
  std::printf("%-28s %9.2f MiB  file %.2f MiB                  ratio %.2f\n\n",
              "peak heap of a load", static_cast<double>(peakAbove) / (1024.0 * 1024.0), fileMb,
              static_cast<double>(peakAbove) / static_cast<double>(document.size()));
}

}  // namespace

int main() {
  pugi::set_memory_management_functions(CountedAlloc, CountedFree);
  for (const FileShape& shape : kShapes) Measure(shape);
  return 0;
}
