#include "exchange/hotstring_reader.h"

#include <optional>
#include <string>
#include <vector>

#include "exchange/text_decoding.h"
#include "model/trim.h"

namespace qs {

namespace {

struct Hotstring {
  std::string_view abbreviation;
  std::string_view replacement;  // as written, comment and escapes still in
};

// ":options:abbreviation::replacement"; the options hold no colon.
std::optional<Hotstring> ParseHotstring(std::string_view line) {
  if (!line.starts_with(':')) return std::nullopt;
  const std::size_t optionsEnd = line.find(':', 1);
  if (optionsEnd == std::string_view::npos) return std::nullopt;
  const std::string_view rest = line.substr(optionsEnd + 1);
  const std::size_t abbreviationEnd = rest.find("::");
  if (abbreviationEnd == std::string_view::npos || abbreviationEnd == 0) return std::nullopt;
  return Hotstring{rest.substr(0, abbreviationEnd), rest.substr(abbreviationEnd + 2)};
}

// The replacement as it is typed: escapes carried out, the comment cut.
std::string Replacement(std::string_view written) {
  std::string out;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const char c = written[i];
    if (c == ';' && (i == 0 || written[i - 1] == ' ' || written[i - 1] == '\t')) break;
    if (c != '`' || i + 1 == written.size()) {
      out += c;
      continue;
    }
    switch (const char escaped = written[++i]) {
      case 'n': out += "\r\n"; break;
      case 'r':
        // `r`n is one line break, as is `r alone.
        if (written.substr(i + 1).starts_with("`n")) i += 2;
        out += "\r\n";
        break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      default: out += escaped; break;
    }
  }
  return out;
}

bool IsComment(std::string_view line) { return line.starts_with(';'); }

// The last line of a continuation section that follows line i (blank lines
// between them allowed), or i itself when none follows.
std::size_t ContinuationEnd(const std::vector<std::string_view>& lines, std::size_t i) {
  std::size_t next = i + 1;
  while (next < lines.size() && TrimView(lines[next]).empty()) ++next;
  if (next == lines.size() || !TrimView(lines[next]).starts_with('(')) return i;
  while (next + 1 < lines.size() && !TrimView(lines[next + 1]).starts_with(')')) ++next;
  return next + 1 < lines.size() ? next + 1 : next;
}

}  // namespace

ImportedFile ReadHotstrings(std::string_view text) {
  ImportedFile file;
  file.unit = SourceUnit::Line;
  const std::vector<std::string_view> lines = SplitLines(text);
  bool inBlockComment = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = TrimView(lines[i]);
    const std::size_t number = i + 1;
    if (inBlockComment) {
      inBlockComment = !line.starts_with("*/") && !line.ends_with("*/");
      continue;
    }
    if (line.starts_with("/*")) {
      inBlockComment = !line.substr(2).ends_with("*/");
      continue;
    }
    if (line.empty() || IsComment(line)) continue;
    const auto hotstring = ParseHotstring(line);
    if (!hotstring) {
      file.unread.Add(number);
      continue;
    }
    std::string replacement = Replacement(hotstring->replacement);
    if (TrimView(replacement).empty()) {
      // Its text is below it, as a section or as code: skipped with it.
      file.unread.Add(number);
      i = ContinuationEnd(lines, i);
      continue;
    }
    const std::string abbreviation(TrimView(hotstring->abbreviation));
    ExchangeEntry entry{abbreviation, std::move(replacement), {}, abbreviation};
    if (!HasMenuAndText(entry)) {
      file.unread.Add(number);
      continue;
    }
    file.list.entries.push_back(std::move(entry));
  }
  return file;
}

}  // namespace qs
