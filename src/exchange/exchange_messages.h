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
// the first such line or record), and added without their abbreviation.
std::string ImportReport(std::string_view path, const MergeCounts& counts, const Unread& unread,
                         SourceUnit unit);

// A file that could not be read at all; nothing was imported.
std::string ImportFailedMessage(std::string_view path, std::string_view reason);

std::string ExportReport(std::string_view path, std::size_t entries);
std::string ExportFailedMessage(std::string_view path, std::string_view reason);

}  // namespace qs
