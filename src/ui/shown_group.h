// The group column of a list row, as the settings and search windows show it.
#pragma once

#include <string>

#include "model/entry_model.h"

namespace qs {

// An entry's group in its shown form (UTF-8); a shared entry's names its
// file first: «Файл» alone for its ungrouped entries, «Файл / группа»
// otherwise. A history row has none.
std::string ShownGroup(const TextEntry& entry);

}  // namespace qs
