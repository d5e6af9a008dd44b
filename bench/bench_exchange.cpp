// Import and export of a large list (20,000 entries, inserted texts of 200
// to 2,000 characters with Cyrillic, line breaks and now and then a
// character outside Windows-1251, 50 groups), each measured side by side
// with loading the same list from its Settings.xml in the same run:
// - export: the list written as CSV and as JSON;
// - import: the file read and merged into an empty list, and merged into
//   the list that already holds every entry (all repeats).
// Times are the best of five rounds of the thread's processor time.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <utility>

#include "exchange/exchange_list.h"
#include "exchange/import_file.h"
#include "exchange/import_merge.h"
#include "expansion/stored_text.h"
#include "platform/pugixml/pugixml_reader.h"
#include "model/trim.h"
#include "settings/settings_file.h"

namespace {

using namespace qs;

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <typename F>
double BestMs(F&& work, int rounds = 5) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const double start = CpuMs();
    work();
    best = std::min(best, CpuMs() - start);
  }
  return best;
}

EntryModel LargeList() {
  std::mt19937 random(7);
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  static const char* const kWords[] = {"Привет", "мир", "договор", "счёт", "Hello", "world",
                                       "№ 15", "«срочно»", "\r\n", "[TAB]", "✓", "😀"};
  const auto text = [&](int characters) {
    std::string utf8;
    while (static_cast<int>(utf8.size()) < characters) {
      utf8 += kWords[below(std::size(kWords))];
      utf8 += ' ';
    }
    return Trim(StoredFromUtf8(utf8));
  };
  EntryModel model;
  for (int g = 0; g < 50; ++g) model.AppendGroup(text(12) + std::to_string(g));
  for (int i = 0; i < 20'000; ++i) {
    std::string abbreviation;
    if (below(4) == 0) {
      abbreviation.push_back('a');
      abbreviation += std::to_string(i);
    }
    model.AppendEntry(text(24) + std::to_string(i), text(200 + below(1800)),
                      model.Group(static_cast<std::size_t>(below(51))), std::move(abbreviation));
  }
  return model;
}

void Row(const char* what, double ms, double baselineMs) {
  std::printf("%-44s %9.3f ms   ratio to the Settings.xml load %.2f\n", what, ms, ms / baselineMs);
}

}  // namespace

int main() {
  const EntryModel model = LargeList();
  const std::string xml = WriteSettingsXml(model);
  PugiXmlReader reader;

  const double load = BestMs([&] {
    EntryModel loaded;
    ReadSettingsBytes(reader, xml, loaded);
  });
  const ExchangeList shown = ShownList(model);
  const std::string csv = WriteExportFile(ExchangeFormat::Csv, shown);
  const std::string json = WriteExportFile(ExchangeFormat::Json, shown);
  std::printf("== %zu entries; Settings.xml %zu bytes, CSV %zu bytes, JSON %zu bytes\n",
              model.RowCount(), xml.size(), csv.size(), json.size());
  std::printf("%-44s %9.3f ms\n", "Settings.xml load (the baseline)", load);

  Row("export to CSV (shown texts and the writer)", BestMs([&] {
        WriteExportFile(ExchangeFormat::Csv, ShownList(model));
      }), load);
  Row("export to JSON", BestMs([&] { WriteExportFile(ExchangeFormat::Json, ShownList(model)); }),
      load);
  for (const auto& [name, format, bytes] :
       {std::tuple{"CSV", ExchangeFormat::Csv, &csv}, {"JSON", ExchangeFormat::Json, &json}}) {
    std::string into = "import of the ";
    into += name;
    std::string repeats = into;
    into += " into an empty list";
    repeats += ", every entry a repeat";
    Row(into.c_str(), BestMs([&] {
          EntryModel empty;
          MergeImport(empty, ReadImportFile(format, *bytes).file.list);
        }), load);
    Row(repeats.c_str(), BestMs([&] {
          EntryModel full = model;
          MergeImport(full, ReadImportFile(format, *bytes).file.list);
        }), load);
  }
  return 0;
}
