// Import of an export gives back the same list, for lists made at random
// from the texts users keep: Cyrillic, characters outside Windows-1251
// (stored as [U+XXXX] tags), brackets and tags, line breaks, tabs, quotes
// and separators.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "exchange/exchange_list.h"
#include "exchange/import_file.h"
#include "exchange/import_merge.h"
#include "expansion/stored_text.h"
#include "model/trim.h"

namespace qs {
namespace {

class ListMaker {
 public:
  explicit ListMaker(unsigned seed) : random_(seed) {}

  // A stored text as the editor stores what the user typed: never empty.
  std::string Text(std::size_t maxPieces) {
    static const char* const kPieces[] = {
        "Привет", "мир", "Ёж", "№5", "«€»", " ", "  ", ",", ";", "\"", "'", "\t", "\r\n",
        "[TAB]", "[", "]", "✓", "😀", "é", "[U+0041]", "[U+2713]", "x", "Hello", "\\", "=1+2", "+7", "-", "@", "'"};
    std::string text;
    while (TrimView(text).empty()) {
      text.clear();
      const std::size_t pieces = 1 + Below(maxPieces);
      for (std::size_t i = 0; i < pieces; ++i) text += kPieces[Below(std::size(kPieces))];
      text = Trim(StoredFromUtf8(text));
    }
    return text;
  }

  EntryModel Model(std::size_t entries) {
    EntryModel model;
    const std::size_t groups = Below(4);
    for (std::size_t j = 0; j < groups; ++j) model.AppendGroup(Text(2) + std::to_string(j));
    for (std::size_t i = 0; i < entries; ++i) {
      const std::size_t line = Below(model.GroupCount());
      // Unique abbreviations, or none: a clash would cost one its abbreviation.
      const std::string abbreviation = Below(2) ? Text(1) + "#" + std::to_string(i) : "";
      model.AppendEntry(Text(3) + std::to_string(i), Text(6), model.Group(line), abbreviation);
    }
    return model;
  }

 private:
  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  std::mt19937 random_;
};

TEST(ExchangeRoundTrip, ImportOfAnExportGivesBackTheSameList) {
  for (const ExchangeFormat format : {ExchangeFormat::Csv, ExchangeFormat::Json}) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
      const EntryModel model = ListMaker(seed).Model(seed % 7);
      const std::string bytes = WriteExportFile(format, ShownList(model));
      const ImportRead read = ReadImportFile(format, bytes);
      ASSERT_TRUE(read.ok) << read.error;
      EXPECT_EQ(read.file.unread, Unread{}) << "seed " << seed << ":\n" << bytes;

      EntryModel imported;
      const MergeCounts counts = MergeImport(imported, read.file.list);
      EXPECT_EQ(counts, (MergeCounts{model.RowCount(), 0, 0})) << "seed " << seed;
      EXPECT_EQ(imported.Rows(), model.Rows()) << "seed " << seed << ":\n" << bytes;
      // Groups without entries too, in their order.
      EXPECT_EQ(imported.Groups(), model.Groups()) << "seed " << seed;
    }
  }
}

}  // namespace
}  // namespace qs
