#include "expansion/program_list.h"

#include <algorithm>

#include "expansion/stored_text.h"
#include "model/cp1251.h"

namespace qs {

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Executable names are written in Latin and Cyrillic letters: their case is
// what is ignored.
char32_t FoldCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А..Я
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;  // Ѐ..Џ, Ё among them
  return c;
}

std::u32string Folded(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    out.push_back(FoldCase(cp1251_detail::NextCodePoint(utf8, i)));
  }
  while (!out.empty() && IsSpace(out.back())) out.pop_back();
  std::size_t lead = 0;
  while (lead < out.size() && IsSpace(out[lead])) ++lead;
  return out.substr(lead);
}

}  // namespace

ProgramList::ProgramList(std::string_view stored) {
  const std::string list = ShownFromStored(stored);
  std::string_view rest = list;
  for (;;) {
    const std::size_t end = rest.find(';');
    std::u32string name = Folded(rest.substr(0, end));
    if (!name.empty()) names_.push_back(std::move(name));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

bool ProgramList::Contains(std::string_view executable) const {
  if (names_.empty()) return false;
  const std::u32string name = Folded(executable);
  if (name.empty()) return false;
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace qs
