// The words the name fixtures (tests/fixtures/name_*.tsv) write for the
// parts of a name and for the genders, as the npm packages name them.
#pragma once

#include <optional>
#include <string>

#include "expansion/name_rules.h"

namespace qs {

inline std::optional<NamePart> PartFromText(const std::string& text) {
  if (text == "lastname") return NamePart::LastName;
  if (text == "firstname") return NamePart::FirstName;
  if (text == "middlename") return NamePart::MiddleName;
  return std::nullopt;
}

inline std::optional<Gender> GenderFromText(const std::string& text) {
  if (text == "male") return Gender::Male;
  if (text == "female") return Gender::Female;
  if (text == "androgynous") return Gender::Androgynous;
  return std::nullopt;
}

}  // namespace qs
