#include "exchange/csv_reader.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "model/cp1251.h"
#include "model/trim.h"

namespace qs {

namespace {

constexpr std::size_t kColumns = 4;

struct Record {
  std::vector<std::string> fields;
  std::size_t line = 0;      // where it starts
  std::size_t unclosed = 0;  // where a quote opened that ran to the end of the file; 0: none
};

// Splits the text into records as RFC 4180 does, leniently: text after a
// closing quote is kept as it stands, and a quote inside an unquoted field
// is an ordinary character. Line breaks inside quotes stay in the field as
// they are.
class CsvScanner {
 public:
  CsvScanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

  bool Next(Record& record) {
    if (pos_ >= text_.size()) return false;
    record = Record{{}, line_, 0};
    std::size_t quoteLine = 0;
    std::string field;
    bool quoted = false;     // inside quotes now
    bool fieldStart = true;  // nothing of this field read yet
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (quoted) {
        if (c != '"') {
          if (c == '\n' || (c == '\r' && Peek() != '\n')) ++line_;
          field += c;
        } else if (Peek() == '"') {
          field += '"';
          ++pos_;
        } else {
          quoted = false;
        }
      } else if (c == '"' && fieldStart) {
        quoted = true;
        quoteLine = line_;
        fieldStart = false;
      } else if (c == separator_) {
        record.fields.push_back(std::move(field));
        field.clear();
        fieldStart = true;
      } else if (c == '\r' || c == '\n') {
        if (c == '\r' && Peek() == '\n') ++pos_;
        ++line_;
        break;
      } else {
        field += c;
        fieldStart = false;
      }
    }
    record.fields.push_back(std::move(field));
    if (quoted) record.unclosed = quoteLine;
    return true;
  }

 private:
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  std::string_view text_;
  char separator_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
};

// The separator that the first line holding either of them uses more,
// quotes read as the scanner reads them: a quote opens a field only where a
// field starts, so the inch sign in «Экран 5",Размер» hides no comma.
char SeparatorOf(std::string_view text) {
  std::size_t semicolons = 0;
  std::size_t commas = 0;
  bool quoted = false;
  bool fieldStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') continue;
      if (i + 1 < text.size() && text[i + 1] == '"') {
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && fieldStart) {
      quoted = true;
      fieldStart = false;
    } else if (c == '\r' || c == '\n') {
      if (semicolons + commas > 0) break;
      fieldStart = true;
    } else {
      fieldStart = c == ';' || c == ',';
      if (c == ';') ++semicolons;
      if (c == ',') ++commas;
    }
  }
  return commas > semicolons ? ',' : ';';
}

// Letter case aside, for Latin and Cyrillic alike.
std::string Folded(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = cp1251_detail::NextCodePoint(utf8, i);
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c >= 0x0410 && c <= 0x042F) c += 0x20;
    if (c == 0x0401) c = 0x0451;
    AppendUtf8(out, c);
  }
  return out;
}

using Names = std::vector<std::string_view>;

bool IsColumnName(std::size_t column, std::string_view cell) {
  static const std::array<Names, kColumns> names = {
      Names{"menu", "menu text", "меню", "текст меню", "текст в меню", "текст в контекстном меню"},
      Names{"text", "inserted text", "текст", "вставляемый текст"},
      Names{"group", "группа"},
      Names{"abbreviation", "abbr", "сокращение"},
  };
  const std::string name = Folded(TrimView(cell));
  return std::find(names[column].begin(), names[column].end(), name) != names[column].end();
}

// The first two cells name the menu text and the text; the others name the
// next columns or are empty.
bool IsHeader(const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const bool empty = TrimView(fields[i]).empty();
    if (i < 2 && empty) return false;
    if (!empty && (i >= kColumns || !IsColumnName(i, fields[i]))) return false;
  }
  return true;
}

// An empty line, or a row of empty cells as a spreadsheet writes it («;;;»).
bool IsEmptyLine(const Record& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return TrimView(field).empty(); });
}

// A spreadsheet may write empty cells past the last column.
bool FitsColumns(const std::vector<std::string>& fields) {
  if (fields.size() < 2) return false;
  for (std::size_t i = kColumns; i < fields.size(); ++i) {
    if (!TrimView(fields[i]).empty()) return false;
  }
  return true;
}

// A spreadsheet runs a cell that starts with one of these as a formula; the
// export writes such a cell after an apostrophe, which a spreadsheet hides.
bool StartsFormula(std::string_view cell) {
  return !cell.empty() && std::string_view("=+-@").find(cell.front()) != std::string_view::npos;
}

// Apostrophes, then a formula's first character.
bool AfterApostrophesStartsFormula(std::string_view cell) {
  const std::size_t apostrophes = std::min(cell.find_first_not_of('\''), cell.size());
  return StartsFormula(cell.substr(apostrophes));
}

// One apostrophe goes; a text that began with one (or several) before a
// formula's character got one more on export.
void TakeOffFormulaGuard(std::string& cell) {
  if (cell.starts_with('\'') && AfterApostrophesStartsFormula(cell)) cell.erase(0, 1);
}

}  // namespace

bool NeedsFormulaGuard(std::string_view cell) { return AfterApostrophesStartsFormula(cell); }

ImportedFile ReadCsv(std::string_view text) {
  ImportedFile file;
  file.unit = SourceUnit::Line;
  CsvScanner scanner(text, SeparatorOf(text));
  Record record;
  bool first = true;
  while (scanner.Next(record)) {
    if (record.unclosed != 0) {
      // The rest of the file is one field now: nothing of it is taken.
      ImportedFile refused;
      refused.unclosedAt = record.unclosed;
      return refused;
    }
    if (IsEmptyLine(record)) continue;
    if (!FitsColumns(record.fields)) {
      file.unread.Add(record.line);
      first = false;
      continue;
    }
    if (std::exchange(first, false) && IsHeader(record.fields)) continue;
    record.fields.resize(std::max(record.fields.size(), kColumns));
    for (std::string& field : record.fields) TakeOffFormulaGuard(field);
    ExchangeEntry entry{std::move(record.fields[0]), std::move(record.fields[1]),
                        std::move(record.fields[2]), std::move(record.fields[3])};
    file.droppedControls += DropControlCharacters(entry);
    if (TrimView(entry.menu).empty() && TrimView(entry.text).empty() &&
        TrimView(entry.abbreviation).empty() && !TrimView(entry.group).empty()) {
      // A group row: a group that holds no entry travels so.
      file.list.groups.push_back(std::move(entry.group));
      continue;
    }
    if (!HasMenuAndText(entry)) {
      file.unread.Add(record.line);
      continue;
    }
    file.list.entries.push_back(std::move(entry));
  }
  return file;
}

}  // namespace qs
