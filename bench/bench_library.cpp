// The shared library at scale: 200 files of 100 entries (20,000 in all;
// Cyrillic texts of a few lines with a few tags), against loading the same
// 20,000 entries from one Settings.xml through the program's settings
// reader, side by side in one run. Prints, as ratios to that load:
// - start-up: the first look with no offline copy (all 200 files read and
//   parsed into the library, and the offline copy written), and the parse
//   of the 200 files alone, beside the JSON syntax alone (the floor of any
//   reading through nlohmann-json) and the same parse through a document
//   tree;
// - a start with the offline copy in place and nothing changed since;
// - a reload after one file changed (that file read again, its copy and
//   the copies' list written again);
// and the library's heap and the offline copy's size. The folder and the
// files are in memory (the fakes), so the figures are the program's own
// work, not the disk's or the network's. Processor time of this thread,
// best of several rounds.
#include <malloc.h>
#include <time.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "exchange/json_exchange.h"
#include "exchange/text_decoding.h"
#include "expansion/stored_text.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_shared_folder.h"
#include "library/library_follower.h"
#include "library/offline_copy.h"
#include "counted_heap.h"
#include "settings/settings_file.h"

using bench_heap::g_heapNow;

namespace {

constexpr int kFiles = 200;
constexpr int kEntriesPerFile = 100;
constexpr int kGroupsPerFile = 5;
constexpr int kRounds = 7;
const std::string kFolder = "\\\\server\\share\\library";

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <typename F>
double BestMs(F&& work) {
  double best = 1e300;
  for (int r = 0; r < kRounds; ++r) {
    const double start = CpuMs();
    work();
    best = std::min(best, CpuMs() - start);
  }
  return best;
}

// A text as a clerk's snippets read: Russian words in a few lines, now and
// then a date tag, a field, a tab or a character beyond Windows-1251.
std::string RandomText(std::mt19937& gen, int lines) {
  static const char* kWords[] = {"Добрый", "день", "уважаемый", "клиент", "счёт", "оплата",
                                 "договор", "№", "от", "поставка", "реквизиты", "ИНН", "7701234567",
                                 "банк", "г. Москва", "ул. Ленина,", "д. 5", "спасибо", "заказ"};
  static const char* kTags[] = {"[ДД.ММ.ГГГГ]", "[Поле:ФИО|дательный]", "[TAB]", "✓", "[КУРСОР]"};
  std::string text;
  for (int l = 0; l < lines; ++l) {
    if (l) text += "\n";
    const int words = 6 + static_cast<int>(gen() % 10);
    for (int w = 0; w < words; ++w) {
      if (w) text += ' ';
      text += gen() % 25 == 0 ? kTags[gen() % std::size(kTags)] : kWords[gen() % std::size(kWords)];
    }
  }
  return text;
}

struct Data {
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  qs::EntryModel model;                                    // the same entries, one Settings.xml
};

Data MakeData() {
  std::mt19937 gen(2025);
  Data data;
  int abbreviation = 0;
  for (int f = 0; f < kFiles; ++f) {
    qs::ExchangeList list;
    for (int g = 0; g < kGroupsPerFile; ++g) {
      list.groups.push_back("Раздел " + std::to_string(f) + "." + std::to_string(g));
    }
    for (int e = 0; e < kEntriesPerFile; ++e) {
      const bool grouped = e % 4 != 0;
      list.entries.push_back({"Ответ " + std::to_string(f) + "-" + std::to_string(e) + " " +
                                  RandomText(gen, 1).substr(0, 20),
                              RandomText(gen, 2 + static_cast<int>(gen() % 4)),
                              grouped ? list.groups[gen() % list.groups.size()] : "",
                              e % 3 == 0 ? "аб" + std::to_string(abbreviation++) : ""});
    }
    char name[32];
    std::snprintf(name, sizeof name, "Отдел %03d.json", f);
    data.files.emplace_back(name, qs::WriteJson(list));
    for (const auto& g : list.groups) data.model.AppendGroup(qs::StoredFromUtf8(g));
    for (const auto& e : list.entries) {
      data.model.AppendEntry(qs::StoredFromUtf8(e.menu), qs::StoredFromUtf8(e.text),
                             e.group.empty() ? std::string(qs::NoGroupName()) : qs::StoredFromUtf8(e.group),
                             qs::StoredFromUtf8(e.abbreviation));
    }
  }
  return data;
}

void Print(const char* what, double ms, double baseMs) {
  std::printf("%-52s %9.2f ms   ratio %.2f\n", what, ms, ms / baseMs);
}

}  // namespace

int main() {
  // Blocks of megabytes are kept in the heap once freed, not handed back to
  // the system: otherwise whether a round pays for fresh pages depends on
  // what the rounds before it freed, and the figures on their order.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  const Data data = MakeData();
  std::size_t folderBytes = 0;
  for (const auto& [name, bytes] : data.files) folderBytes += bytes.size();
  const std::string settings = qs::WriteSettingsXml(data.model);
  std::printf("== %d files, %zu entries in all, %.2f MiB of JSON; Settings.xml of the same %.2f MiB\n",
              kFiles, data.model.RowCount(), folderBytes / 1048576.0, settings.size() / 1048576.0);

  qs::test::EventLog log;
  qs::test::FakeFiles files(log);
  files.files[qs::SettingsPath(files)] = settings;
  const std::string offline = qs::OfflineCopyPath(files);
  qs::PugiXmlReader reader;

  const double settingsMs = BestMs([&] {
    qs::EntryModel loaded;
    if (qs::ReadSettingsFile(files, reader, loaded).status != qs::LoadStatus::Loaded) std::abort();
    if (loaded.RowCount() != data.model.RowCount()) std::abort();
  });
  std::printf("%-52s %9.2f ms\n", "Settings.xml load (ReadSettingsFile)", settingsMs);

  qs::test::FakeSharedFolder folder;
  for (const auto& [name, bytes] : data.files) folder.Put(name, bytes);

  const double parseMs = BestMs([&] {
    qs::SharedLibrary library;
    for (const auto& [name, bytes] : data.files) {
      qs::SharedFileRead read = qs::ReadSharedFile({name, 1, bytes.size()}, bytes);
      if (!read.ok) std::abort();
      library.files.push_back(std::move(read.file));
    }
    std::sort(library.files.begin(), library.files.end(), qs::LibraryOrder);
  });
  Print("parse of the 200 files into the library", parseMs, settingsMs);

  // The floor under the parse: nlohmann's reader over the same bytes,
  // keeping nothing.
  const double syntaxMs = BestMs([&] {
    for (const auto& [name, bytes] : data.files) {
      if (!nlohmann::json::accept(bytes)) std::abort();
    }
  });
  Print("  of which the JSON syntax alone (json::accept)", syntaxMs, settingsMs);

  // The same files through a document tree, as an import reads them: what
  // building the entries straight from the parser's events saves.
  const double treeMs = BestMs([&] {
    qs::SharedLibrary library;
    for (const auto& [name, bytes] : data.files) {
      const std::optional<std::string> text = qs::TextOfFile(bytes);
      if (!text) std::abort();
      const qs::JsonRead read = qs::ReadJson(*text);
      if (!read.ok) std::abort();
      library.files.push_back(qs::SharedFileOf({name, 1, bytes.size()}, read.file.list));
    }
    std::sort(library.files.begin(), library.files.end(), qs::LibraryOrder);
  });
  Print("  the same through a document tree (ReadJson)", treeMs, settingsMs);

  long long libraryHeap = 0;
  const double coldMs = BestMs([&] {
    std::erase_if(files.files, [&](const auto& file) {
      return file.first == offline || file.first.starts_with(qs::OfflineCopyFolder(offline));
    });
    const long long before = g_heapNow.load();
    qs::LibraryFollower follower(folder, files, kFolder, offline);
    const qs::LibraryLook look = follower.Look();
    if (follower.library().files.size() != kFiles || !look.changed) std::abort();
    // The copies are held by the fake here; the program keeps them on the disk.
    long long copies = 0;
    for (const auto& [path, bytes] : files.files) {
      if (path.starts_with(qs::OfflineCopyFolder(offline)) || path == offline) {
        copies += static_cast<long long>(bytes.capacity());
      }
    }
    libraryHeap = g_heapNow.load() - before - copies;
  });
  Print("start-up, no offline copy (read, parse, write copy)", coldMs, settingsMs);
  std::size_t copyBytes = 0;
  for (const auto& [path, bytes] : files.files) {
    if (path.starts_with(qs::OfflineCopyFolder(offline)) || path == offline) copyBytes += bytes.size();
  }

  const double warmMs = BestMs([&] {
    qs::LibraryFollower follower(folder, files, kFolder, offline);
    follower.Look();
    if (follower.library().files.size() != kFiles) std::abort();
  });
  Print("start-up from the offline copy, nothing changed", warmMs, settingsMs);
  const std::string& copyText = files.files.at(offline);
  const double copyReadMs = BestMs([&] {
    if (!qs::ReadOfflineCopy(copyText)) std::abort();
  });
  Print("  of which the offline copy's list read", copyReadMs, settingsMs);

  qs::LibraryFollower follower(folder, files, kFolder, offline);
  follower.Look();
  int change = 0;
  const double reloadMs = BestMs([&] {
    const auto& [name, bytes] = data.files[kFiles / 2];
    folder.Put(name, bytes + std::string(++change % 2, ' '));  // a new time and size
    folder.log.clear();
    const qs::LibraryLook look = follower.Look();
    if (!look.changed || folder.log.size() != 2) std::abort();  // the look and one read
  });
  Print("reload after one file changed (read, write its copy)", reloadMs, settingsMs);

  std::printf("%-52s %9.2f MiB\n", "library in memory (heap of the first look)",
              libraryHeap / 1048576.0);
  std::printf("%-52s %9.2f MiB\n", "offline copy (the files' copies and their list)",
              copyBytes / 1048576.0);
  return 0;
}
