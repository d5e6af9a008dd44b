#include "exchange/csv_writer.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "exchange/csv_reader.h"
#include "model/trim.h"

namespace qs {

namespace {

bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(";\"\r\n") != std::string_view::npos ||
         TrimView(field).size() != field.size();
}

void AppendField(std::string& out, std::string_view field) {
  const std::string_view guard = NeedsFormulaGuard(field) ? "'" : "";
  if (!NeedsQuotes(field)) {
    out += guard;
    out += field;
    return;
  }
  out += '"';
  out += guard;
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendRow(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (const std::string_view field : fields) {
    if (!std::exchange(first, false)) out += ';';
    AppendField(out, field);
  }
  out += "\r\n";
}

}  // namespace

std::string WriteCsv(const ExchangeList& list) {
  std::string out = "\xEF\xBB\xBF";
  AppendRow(out, {"Текст в контекстном меню", "Вставляемый текст", "Группа", "Сокращение"});
  // Every group, in its place in the list, so that one without entries
  // comes back too.
  for (const std::string& group : list.groups) AppendRow(out, {"", "", group, ""});
  for (const ExchangeEntry& e : list.entries) AppendRow(out, {e.menu, e.text, e.group, e.abbreviation});
  return out;
}

}  // namespace qs
