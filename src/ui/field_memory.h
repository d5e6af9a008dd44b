// The values the user last gave each field name in the form, for this run
// of the program only: they are personal data typed for the moment (names,
// sums), so they are never written to disk.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "expansion/form_fields.h"

namespace qs {

class FieldMemory {
 public:
  // What was confirmed last for the field name (stored form, with the
  // gender chosen for it, if any); none before the first time.
  std::optional<FieldValue> Last(std::string_view name) const;
  // Every value of a confirmed form replaces the one kept for its name.
  void Remember(const FieldValues& values);
  bool empty() const { return values_.empty(); }

 private:
  std::map<std::string, FieldValue, std::less<>> values_;
};

}  // namespace qs
