#include "ui/field_memory.h"

namespace qs {

std::optional<FieldValue> FieldMemory::Last(std::string_view name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void FieldMemory::Remember(const FieldValues& values) {
  for (const auto& [name, value] : values) values_.insert_or_assign(name, value);
}

}  // namespace qs
