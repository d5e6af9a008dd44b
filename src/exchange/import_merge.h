// Imported entries joining the entry list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/exchange_list.h"
#include "model/entry_model.h"

namespace qs {

struct MergeCounts {
  std::size_t added = 0;
  std::size_t repeats = 0;  // equal in every field to an entry in the list: skipped
  std::size_t withoutAbbreviation = 0;  // added without their abbreviation, in use already
  // Added without their abbreviation, which the entry editor would refuse
  // (not 2 to 30 characters, or a space or a control character in it).
  std::size_t unfitAbbreviation = 0;
  friend bool operator==(const MergeCounts&, const MergeCounts&) = default;
};

// Adds the entries at the end of the list and the groups they name (and the
// list's groups) at the end of the group list. Texts are stored as the
// entry editor stores them: characters outside Windows-1251 as [U+XXXX]
// tags, every line break as CR LF, trimmed; an entry without a group goes
// to "Без группы". An entry equal in all fields to one already in the list
// (or added before it) is skipped; one whose abbreviation another entry
// has, or whose abbreviation the entry editor would refuse, keeps its other
// fields and loses the abbreviation.
MergeCounts MergeImport(EntryModel& model, const ExchangeList& list);

// A text of an exchanged entry in the stored form, as the entry editor
// stores it: characters outside Windows-1251 as [U+XXXX] tags, every line
// break as CR LF, trimmed.
std::string StoredFromExchanged(std::string_view shown);

}  // namespace qs
