// Arbitrary bytes as a CSV file to import: the reader must never crash,
// hang or overflow; every entry it gives must have a menu text and a text;
// an export of what it read must read back as the same entries; and the
// entries must join a list as added or as repeats.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"
#include "exchange/import_merge.h"
#include "exchange/text_decoding.h"
#include "fuzz_check.h"

using qs::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const qs::ImportedFile file = qs::ReadCsv(qs::TextOfFile(bytes));
  for (const qs::ExchangeEntry& entry : file.list.entries) Check(qs::HasMenuAndText(entry));
  Check(file.unread.count == 0 || file.unread.first >= 1);

  const qs::ImportedFile again = qs::ReadCsv(qs::TextOfFile(qs::WriteCsv(file.list)));
  Check(again.list.entries == file.list.entries);
  Check(again.unread.count == 0);

  qs::EntryModel model;
  const qs::MergeCounts counts = qs::MergeImport(model, file.list);
  Check(counts.added + counts.repeats == file.list.entries.size());
  Check(model.RowCount() == counts.added);
  return 0;
}
