#include "exchange/import_file.h"

#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"
#include "exchange/exchange_messages.h"
#include "exchange/hotstring_reader.h"
#include "exchange/json_exchange.h"
#include "exchange/text_decoding.h"
#include "model/ascii_case.h"

namespace qs {

std::optional<ExchangeFormat> FormatOfPath(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view extension = path.substr(dot);
  if (EqualsAsciiNoCase(extension, ".csv")) return ExchangeFormat::Csv;
  if (EqualsAsciiNoCase(extension, ".json")) return ExchangeFormat::Json;
  if (EqualsAsciiNoCase(extension, ".ahk")) return ExchangeFormat::Hotstrings;
  return std::nullopt;
}

namespace {

// A file whose quote or section never closes is refused whole: half of it
// taken would pass for all of it.
ImportRead FromLines(ImportedFile file, std::string (*unclosedReason)(std::size_t)) {
  if (file.unclosedAt != 0) return {false, unclosedReason(file.unclosedAt), {}};
  return {true, {}, std::move(file)};
}

}  // namespace

ImportRead ReadImportFile(ExchangeFormat format, std::string_view bytes) {
  const std::optional<std::string> text = TextOfFile(bytes);
  if (!text) return {false, UnknownEncodingReason(), {}};
  switch (format) {
    case ExchangeFormat::Csv: return FromLines(ReadCsv(*text), UnclosedQuoteReason);
    case ExchangeFormat::Hotstrings:
      return FromLines(ReadHotstrings(*text), UnclosedSectionReason);
    case ExchangeFormat::Json: {
      JsonRead read = ReadJson(*text);
      return {read.ok, std::move(read.error), std::move(read.file)};
    }
  }
  return {};
}

std::string WriteExportFile(ExchangeFormat format, const ExchangeList& list) {
  return format == ExchangeFormat::Json ? WriteJson(list) : WriteCsv(list);
}

}  // namespace qs
