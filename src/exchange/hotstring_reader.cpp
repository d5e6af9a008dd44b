#include "exchange/hotstring_reader.h"

#include <optional>
#include <string>
#include <vector>

#include "exchange/text_decoding.h"
#include "expansion/stored_text.h"
#include "expansion/tag_table.h"
#include "model/ascii_case.h"
#include "model/cp1251.h"
#include "model/trim.h"

namespace qs {

namespace {

struct Hotstring {
  std::string_view options;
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
  return Hotstring{line.substr(1, optionsEnd - 1), rest.substr(0, abbreviationEnd),
                   rest.substr(abbreviationEnd + 2)};
}

// What the options make of the replacement. R (raw) and T (text) send it
// as written; X runs it as code; a 0 after a letter turns it off.
enum class Mode { Keys, Literal, Code };

Mode ModeOf(std::string_view options) {
  Mode mode = Mode::Keys;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const char letter = static_cast<char>(options[i] | 0x20);
    const bool off = i + 1 < options.size() && options[i + 1] == '0';
    if (letter == 'x' && !off) return Mode::Code;
    if (letter == 'r' || letter == 't') mode = off ? Mode::Keys : Mode::Literal;
  }
  return mode;
}

// The replacement built up as texts and this program's tags; Finish makes
// the stored form's own brackets literal where they would read as a tag.
class Built {
 public:
  void Text(std::string_view text) { out_ += text; }
  void Tag(std::string_view name) {
    tagStarts_.push_back(out_.size());
    out_ += '[';
    out_ += name;
    out_ += ']';
  }

  // A written "[" that would make a tag with what follows it (a known tag
  // name, a [U+XXXX], or one of the tags built here before any "]") types
  // as itself only when stored as [U+005B]. A line break at either end
  // becomes [ENTER], since the stored text loses its outer line breaks.
  std::string Finish() const {
    std::string out;
    std::size_t nextTag = 0;
    for (std::size_t i = 0; i < out_.size(); ++i) {
      const bool ownTag = nextTag < tagStarts_.size() && tagStarts_[nextTag] == i;
      if (ownTag) ++nextTag;
      if (out_[i] == '[' && !ownTag && WouldBeTag(i, nextTag)) {
        out += "[U+005B]";
      } else {
        out += out_[i];
      }
    }
    return WithOuterEnters(out);
  }

 private:
  bool WouldBeTag(std::size_t bracket, std::size_t nextTag) const {
    const std::size_t close = out_.find(']', bracket + 1);
    if (close == std::string::npos) return false;
    if (nextTag < tagStarts_.size() && tagStarts_[nextTag] < close) return true;
    const std::string_view name = std::string_view(out_).substr(bracket + 1, close - bracket - 1);
    return UnicodeTagValue(name) || FindTag(Utf8ToCp1251(name));
  }

  // The stored text loses the white space at its ends: line breaks there
  // become [ENTER], which stays.
  static std::string WithOuterEnters(std::string_view text) {
    const std::string_view core = TrimView(text);
    const std::size_t start = static_cast<std::size_t>(core.data() - text.data());
    return Enters(text.substr(0, start)) + std::string(core) +
           Enters(text.substr(start + core.size()));
  }

  static std::string Enters(std::string_view space) {
    std::string out;
    for (std::size_t i = 0; i < space.size(); ++i) {
      if (space[i] != '\r' && space[i] != '\n') {
        out += space[i];
        continue;
      }
      if (space[i] == '\r' && i + 1 < space.size() && space[i + 1] == '\n') ++i;
      out += "[ENTER]";
    }
    return out;
  }

  std::string out_;
  std::vector<std::size_t> tagStarts_;
};

// "{Name}" or "{Name N}" inside the braces (without them): the key or
// character and how many times.
struct Braced {
  std::string_view name;
  std::size_t count = 1;
};

// A larger count is no text anybody means to import.
constexpr std::size_t kMaxRepeat = 999;

std::optional<Braced> ParseBraced(std::string_view inside) {
  const std::size_t space = inside.rfind(' ');
  if (space == std::string_view::npos || space == 0) return Braced{inside, 1};
  const std::string_view digits = inside.substr(space + 1);
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  std::size_t count = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + static_cast<std::size_t>(c - '0');
  }
  if (count > kMaxRepeat) return std::nullopt;
  return Braced{TrimView(inside.substr(0, space)), count};
}

// "U+XXXX": the character, as the keyboard would type it.
std::optional<char32_t> UnicodeKey(std::string_view name) {
  if (name.size() < 3 || name.size() > 8 || (name[0] | 0x20) != 'u' || name[1] != '+') {
    return std::nullopt;
  }
  char32_t value = 0;
  for (const char c : name.substr(2)) {
    const char lower = static_cast<char>(c | 0x20);
    if (c >= '0' && c <= '9') {
      value = value * 16 + static_cast<char32_t>(c - '0');
    } else if (lower >= 'a' && lower <= 'f') {
      value = value * 16 + static_cast<char32_t>(lower - 'a' + 10);
    } else {
      return std::nullopt;
    }
  }
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return value;
}

bool IsOneCharacter(std::string_view name) {
  if (name.empty() || static_cast<unsigned char>(name[0]) < 0x20) return false;
  std::size_t i = 0;
  cp1251_detail::NextCodePoint(name, i);
  return i == name.size();
}

// One braced key added `count` times; false for a key with no tag here.
bool AddKey(Built& built, const Braced& key) {
  std::string text;
  std::string_view tag;
  const auto named = [&](std::string_view name) { return EqualsAsciiNoCase(key.name, name); };
  if (named("Enter")) {
    text = "\r\n";
  } else if (named("Space")) {
    text = " ";
  } else if (named("Tab")) {
    tag = "TAB";
  } else if (named("Left")) {
    tag = "LEFT";
  } else if (named("Right")) {
    tag = "RIGHT";
  } else if (named("Up")) {
    tag = "UP";
  } else if (named("Down")) {
    tag = "DOWN";
  } else if (const auto character = UnicodeKey(key.name)) {
    // A CR or LF types a line break, which is stored as CR LF.
    if (*character == '\r' || *character == '\n') {
      text = "\r\n";
    } else {
      AppendUtf8(text, *character);
    }
  } else if (IsOneCharacter(key.name)) {
    text = key.name;  // {!}, {#}, {+}, {^}, {{}, {}} and the like
  } else {
    return false;
  }
  for (std::size_t n = 0; n < key.count; ++n) {
    if (tag.empty()) {
      built.Text(text);
    } else {
      built.Tag(tag);
    }
  }
  return true;
}

// The replacement as it is typed: escapes carried out, the comment cut and,
// unless it is literal, the keys in braces turned into tags and characters.
// None when it sends what this program cannot type: a key with no tag here
// or a modifier.
std::optional<std::string> Replacement(std::string_view written, Mode mode) {
  Built built;
  bool literal = mode == Mode::Literal;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const char c = written[i];
    if (c == ';' && (i == 0 || written[i - 1] == ' ' || written[i - 1] == '\t')) break;
    if (c == '`' && i + 1 < written.size()) {
      switch (written[++i]) {
        case 'n': built.Text("\r\n"); break;
        case 'r':
          // `r`n is one line break, as is `r alone.
          if (written.substr(i + 1).starts_with("`n")) i += 2;
          built.Text("\r\n");
          break;
        case 't': built.Text("\t"); break;
        case 's': built.Text(" "); break;
        default: built.Text(written.substr(i, 1)); break;
      }
      continue;
    }
    if (literal) {
      built.Text(written.substr(i, 1));
      continue;
    }
    if (c == '^' || c == '+' || c == '!' || c == '#') return std::nullopt;
    if (c != '{') {
      built.Text(written.substr(i, 1));
      continue;
    }
    // "{}}" is the closing brace itself; any other name ends at the first "}".
    const std::size_t close =
        written.substr(i).starts_with("{}") ? written.find('}', i + 2) : written.find('}', i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inside = written.substr(i + 1, close - i - 1);
    i = close;
    if (EqualsAsciiNoCase(inside, "Raw") || EqualsAsciiNoCase(inside, "Text")) {
      literal = true;  // the rest goes as written
      continue;
    }
    const auto key = ParseBraced(inside);
    if (!key || !AddKey(built, *key)) return std::nullopt;
  }
  return built.Finish();
}

bool IsComment(std::string_view line) { return line.starts_with(';'); }

// The continuation section that follows line i (blank lines between them
// allowed): the lines of its "(" and ")", or none when none follows. An
// unclosed section's end is the file's last line.
struct Section {
  std::size_t open = 0;
  std::size_t close = 0;
  bool closed = false;
};

std::optional<Section> SectionAfter(const std::vector<std::string_view>& lines, std::size_t i) {
  std::size_t next = i + 1;
  while (next < lines.size() && TrimView(lines[next]).empty()) ++next;
  if (next == lines.size() || !TrimView(lines[next]).starts_with('(')) return std::nullopt;
  Section section{next, next, false};
  while (section.close + 1 < lines.size()) {
    ++section.close;
    if (TrimView(lines[section.close]).starts_with(')')) {
      section.closed = true;
      break;
    }
  }
  return section;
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
    const Mode mode = ModeOf(hotstring->options);
    std::optional<std::string> replacement;
    if (mode != Mode::Code) replacement = Replacement(hotstring->replacement, mode);
    if (!replacement || TrimView(*replacement).empty()) {
      // Code, keys this program has no tag for, or a text below it (as a
      // section or as code): skipped with its section.
      file.unread.Add(number);
      if (const auto section = SectionAfter(lines, i)) {
        if (!section->closed) {
          ImportedFile refused;
          refused.unclosedAt = section->open + 1;
          return refused;
        }
        i = section->close;
      }
      continue;
    }
    const std::string abbreviation(TrimView(hotstring->abbreviation));
    ExchangeEntry entry{abbreviation, std::move(*replacement), {}, abbreviation};
    file.droppedControls += DropControlCharacters(entry);
    if (!HasMenuAndText(entry)) {
      file.unread.Add(number);
      continue;
    }
    file.list.entries.push_back(std::move(entry));
  }
  return file;
}

}  // namespace qs
