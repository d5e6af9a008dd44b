#include "model/text_fold.h"

#include <optional>
#include <utility>

namespace qs {

namespace {

// The small letter of a capital that Windows-1251 lacks, for the scripts a
// user of the program writes in besides Russian: Latin with its accents,
// Greek, and the Cyrillic of Kazakh, Tatar, Ukrainian and the rest.
char32_t SmallLetterOf(char32_t c) {
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2)) {
    return c + 0x20;  // Latin-1 capitals; Greek capitals
  }
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ
  if (c == 0x178) return 0xFF;                     // Ÿ
  if (c == 0x4C0) return 0x4CF;                    // Ӏ
  // Latin Extended-A and the Cyrillic supplements pair each capital with
  // the small letter after it; a few runs start on an odd code point.
  const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) ||
                      (c >= 0x4C1 && c <= 0x4CE);
  const bool evenRun = (c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177) ||
                       (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) ||
                       (c >= 0x4D0 && c <= 0x52F);
  if ((oddRun && c % 2 == 1) || (evenRun && c % 2 == 0)) return c + 1;
  return c;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A [U+XXXX] tag at `at`: its character and its length.
std::optional<std::pair<char32_t, std::size_t>> TagAt(std::string_view text, std::size_t at) {
  if (text.size() - at < 8 || text[at + 1] != 'U' || text[at + 2] != '+') return std::nullopt;
  char32_t value = 0;
  std::size_t i = at + 3;
  for (; i < text.size() && i - (at + 3) < 7; ++i) {
    if (text[i] == ']') break;
    const int digit = HexValue(text[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  const std::size_t digits = i - (at + 3);
  if (i >= text.size() || text[i] != ']' || digits < 4 || digits > 6) return std::nullopt;
  return std::pair{value, i + 1 - at};
}

void AppendTagFolded(std::string& out, char32_t c) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "[u+";
  int shift = c > 0xFFFFF ? 20 : c > 0xFFFF ? 16 : 12;
  for (; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  out += ']';
}

void AppendBytesFolded(std::string& out, std::string_view cp1251) {
  const std::size_t start = out.size();
  out.resize(start + cp1251.size());
  for (std::size_t i = 0; i < cp1251.size(); ++i) out[start + i] = FoldedByte(cp1251[i]);
}

}  // namespace

// A character stored as its tag folds as a character: «[U+04D8]» (Ә) as
// «[u+04d9]» (ә), whatever the case of its digits, and the bracket stored
// as «[U+005B]» as the «[» it is shown as.
void AppendFolded(std::string& out, std::string_view cp1251) {
  std::size_t done = 0;
  for (std::size_t at = cp1251.find('['); at != std::string_view::npos;
       at = cp1251.find('[', at + 1)) {
    const auto tag = TagAt(cp1251, at);
    if (!tag) continue;
    AppendBytesFolded(out, cp1251.substr(done, at - done));
    if (tag->first == U'[') {
      out += '[';  // a bracket kept from taking the next tag into its name
    } else {
      AppendTagFolded(out, SmallLetterOf(tag->first));
    }
    done = at + tag->second;
    at = done - 1;
  }
  AppendBytesFolded(out, cp1251.substr(done));
}

}  // namespace qs
