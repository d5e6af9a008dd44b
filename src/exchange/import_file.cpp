#include "exchange/import_file.h"

#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"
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

ImportRead ReadImportFile(ExchangeFormat format, std::string_view bytes) {
  const std::string text = TextOfFile(bytes);
  switch (format) {
    case ExchangeFormat::Csv: return {true, {}, ReadCsv(text)};
    case ExchangeFormat::Hotstrings: return {true, {}, ReadHotstrings(text)};
    case ExchangeFormat::Json: {
      JsonRead read = ReadJson(text);
      return {read.ok, std::move(read.error), std::move(read.file)};
    }
  }
  return {};
}

std::string WriteExportFile(ExchangeFormat format, const ExchangeList& list) {
  return format == ExchangeFormat::Json ? WriteJson(list) : WriteCsv(list);
}

}  // namespace qs
