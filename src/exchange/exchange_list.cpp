#include "exchange/exchange_list.h"

#include "expansion/stored_text.h"
#include "model/trim.h"

namespace qs {

bool HasMenuAndText(const ExchangeEntry& entry) {
  return !TrimView(entry.menu).empty() && !TrimView(entry.text).empty();
}

ExchangeList ShownList(const EntryModel& model) {
  ExchangeList list;
  for (std::size_t j = 1; j < model.GroupCount(); ++j) {
    list.groups.push_back(ShownFromStored(model.Group(j)));
  }
  for (const TextEntry& row : model.Rows()) {
    if (row.IsHistoryRow()) continue;
    list.entries.push_back({ShownFromStored(row.shorttext), ShownFromStored(row.longtext),
                            ShownFromStored(*row.group), ShownFromStored(row.abbreviation)});
  }
  return list;
}

}  // namespace qs
