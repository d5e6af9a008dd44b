// Arbitrary bytes as a CSV file to import: the reader must never crash,
// hang or overflow; a file it refuses (an encoding it cannot tell, a quote
// left open) gives nothing; every entry it gives must have a menu text and a
// text, with no control character but tab and line breaks; an export of
// what it read must read back as the same entries and groups; and the
// entries must join a list as added or as repeats.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"
#include "exchange/import_merge.h"
#include "exchange/text_decoding.h"
#include "fuzz_check.h"

using qs::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> text = qs::TextOfFile(bytes);
  if (!text) return 0;
  const qs::ImportedFile file = qs::ReadCsv(*text);
  if (file.unclosedAt != 0) {
    Check(file.list.entries.empty() && file.list.groups.empty() && file.unread.count == 0);
    return 0;
  }
  for (qs::ExchangeEntry entry : file.list.entries) {
    Check(qs::HasMenuAndText(entry));
    Check(qs::DropControlCharacters(entry) == 0);
  }
  Check(file.unread.count == 0 || file.unread.first >= 1);

  const std::optional<std::string> written = qs::TextOfFile(qs::WriteCsv(file.list));
  Check(written.has_value());
  const qs::ImportedFile again = qs::ReadCsv(*written);
  Check(again.list.entries == file.list.entries);
  Check(again.list.groups == file.list.groups);
  Check(again.unread.count == 0 && again.unclosedAt == 0 && again.droppedControls == 0);

  qs::EntryModel model;
  const qs::MergeCounts counts = qs::MergeImport(model, file.list);
  Check(counts.added + counts.repeats == file.list.entries.size());
  Check(model.RowCount() == counts.added);
  return 0;
}
