// What the user is told after an import or an export. Paths are UTF-8; the
// messages are Windows-1251.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/exchange_list.h"
#include "exchange/import_merge.h"

namespace qs {

// The counts of an import: added, skipped as repeats, not understood (with
// the first such line or record), added without their abbreviation, and
// control characters taken out of the texts.
std::string ImportReport(std::string_view path, const MergeCounts& counts,
                         const ImportedFile& file);

// A file that could not be read at all; nothing was imported.
std::string ImportFailedMessage(std::string_view path, std::string_view reason);

// Reasons for ImportFailedMessage: bytes in no encoding the import knows; a
// quote or a continuation section that opened on `line` and never closed.
std::string UnknownEncodingReason();
std::string UnclosedQuoteReason(std::size_t line);
std::string UnclosedSectionReason(std::size_t line);

std::string ExportReport(std::string_view path, std::size_t entries);
// Asked before an export writes over a file whose name the dialog did not
// show (its extension changed to the chosen format's).
std::string ReplaceExportQuestion(std::string_view path);
std::string ExportFailedMessage(std::string_view path, std::string_view reason);

}  // namespace qs
