// Reading the name fixtures (tests/fixtures/name_*.tsv): their rows, and
// the words they write for the parts of a name and for the genders, as the
// npm packages name them.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "expansion/name_rules.h"

namespace qs {

// The fields of every row; comment lines (#) and blank ones left out. No
// rows when the file cannot be read.
inline std::vector<std::vector<std::string>> FixtureRows(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string>& fields = rows.emplace_back();
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
  }
  return rows;
}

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
