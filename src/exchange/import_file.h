// The kinds of file entries come in and go out as, and reading one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/exchange_list.h"

namespace qs {

enum class ExchangeFormat { Csv, Json, Hotstrings };

// The format a file name's extension names (.csv, .json, .ahk, letter case
// aside); none for any other.
std::optional<ExchangeFormat> FormatOfPath(std::string_view path);

struct ImportRead {
  bool ok = false;
  std::string error;  // why the file cannot be read as that format (Windows-1251)
  ImportedFile file;
};

// The file's bytes read as the format: the text decoded (TextOfFile), then
// its entries, groups and what was not understood. Refused whole, with the
// reason, when the encoding cannot be told or a quote or continuation
// section runs to the end of the file.
ImportRead ReadImportFile(ExchangeFormat format, std::string_view bytes);

// The bytes of an export of the list.
std::string WriteExportFile(ExchangeFormat format, const ExchangeList& list);

}  // namespace qs
