#include "expansion/stored_text.h"

#include "expansion/tag_scanner.h"
#include "model/cp1251.h"

namespace qs {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool HasCp1251Byte(char32_t character) { return cp1251_detail::ByteOf(character) >= 0; }

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The shown character of a tag segment, when it is shown as one.
std::optional<char32_t> ShownCharacter(const Segment& segment) {
  if (segment.kind != Segment::Kind::Tag) return std::nullopt;
  const auto value = UnicodeTagValue(segment.text);
  if (!value || HasCp1251Byte(*value)) return std::nullopt;
  return value;
}

bool IsBracketTag(const Segment& segment) {
  return segment.kind == Segment::Kind::Tag && UnicodeTagValue(segment.text) == U'[';
}

// A text's segments with the character each is shown as, when it is shown
// as one. Brackets are stored as [U+005B] only before a character stored as
// a tag with no "]" between them (see StoredFromUtf8), and only there are
// they shown as "[": shown so elsewhere, a bracket written by hand would be
// stored back as a plain "[" and might open a tag.
class ShownSegments {
 public:
  struct Item {
    Segment segment;
    std::optional<char32_t> character;
  };

  explicit ShownSegments(std::string_view stored) : scanner_(stored) {}

  std::optional<Item> Next() {
    const auto segment = scanner_.Next();
    if (!segment) return std::nullopt;
    Item item{*segment, ShownCharacter(*segment)};
    if (IsBracketTag(*segment)) {
      // Every bracket of one run shares the answer, so it is looked for once.
      if (!bracketsShown_) bracketsShown_ = StandBeforeCharacter(scanner_);
      if (*bracketsShown_) item.character = U'[';
    } else if (segment->kind == Segment::Kind::Tag ||
               segment->text.find(']') != std::string_view::npos) {
      bracketsShown_.reset();
    }
    return item;
  }

 private:
  static bool StandBeforeCharacter(TagScanner rest) {
    while (const auto segment = rest.Next()) {
      if (ShownCharacter(*segment)) return true;
      if (IsBracketTag(*segment)) continue;
      if (segment->kind == Segment::Kind::Tag ||
          segment->text.find(']') != std::string_view::npos) {
        return false;
      }
    }
    return false;
  }

  TagScanner scanner_;
  std::optional<bool> bracketsShown_;  // for the current run of [U+005B] tags
};

// A tag as it stands in the text: "[" name "]".
std::string_view Written(const Segment& tag) {
  return std::string_view(tag.text.data() - 1, tag.text.size() + 2);
}

}  // namespace

std::optional<char32_t> UnicodeTagValue(std::string_view name) {
  if (name.size() < 6 || name.size() > 8 || name[0] != 'U' || name[1] != '+') return std::nullopt;
  char32_t value = 0;
  for (const char c : name.substr(2)) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  if (value < 0x20 || !IsScalarValue(value)) return std::nullopt;
  return value;
}

std::string UnicodeTag(char32_t character) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (char32_t v = character; v != 0 || digits.size() < 4; v >>= 4) {
    digits.insert(digits.begin(), kHex[v & 0xF]);
  }
  return "[U+" + digits + "]";
}

// A tag name runs to the first "]" after its "[", so a "[" with no "]"
// before a character stored as a tag would take that tag into its name.
// Such a "[" is stored as a tag too; that tag brings its own "]", so every
// "[" before it up to the previous "]" goes the same way. Whether a "[" is
// such a one is known only at the next "]" or character stored as a tag:
// until then the text from the first undecided "[" waits in `undecided`,
// so every byte is copied at most twice.
std::string StoredFromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::string undecided;
  const auto settle = [&](bool escape) {
    if (!escape) {
      out += undecided;
    } else {
      for (const char c : undecided) {
        if (c == '[') {
          out += UnicodeTag(U'[');
        } else {
          out.push_back(c);
        }
      }
    }
    undecided.clear();
  };
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = cp1251_detail::NextCodePoint(utf8, i);
    if (!IsScalarValue(c)) c = kReplacement;  // an encoded surrogate, or beyond U+10FFFF
    const int byte = cp1251_detail::ByteOf(c);
    if (byte < 0) {
      settle(true);
      out += UnicodeTag(c);
    } else if (c == ']') {
      settle(false);
      out.push_back(']');
    } else if (c == '[' || !undecided.empty()) {
      undecided.push_back(static_cast<char>(byte));
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  settle(false);
  return out;
}

// The tags are found by the typing run's own scanner, so what is shown as a
// character is exactly what will be typed as one.
std::string ShownFromStored(std::string_view stored) {
  std::string out;
  out.reserve(stored.size() + stored.size() / 2);
  ShownSegments segments(stored);
  while (const auto item = segments.Next()) {
    if (item->character) {
      AppendUtf8(out, *item->character);
    } else if (item->segment.kind == Segment::Kind::Tag) {
      out += Cp1251ToUtf8(Written(item->segment));
    } else {
      out += Cp1251ToUtf8(item->segment.text);
    }
  }
  return out;
}

// Brackets shown as "[" wait with what follows them until the character
// they stand before is kept too; cut off from it, they are plain brackets,
// which then open no tag.
std::string CutStoredText(std::string_view stored, std::size_t characters) {
  std::string out;
  std::string waitingStored;  // from the first waiting bracket, as stored
  std::string waitingPlain;   // the same with the brackets plain
  bool waiting = false;
  const auto keep = [&](std::string_view bytes) {
    if (waiting) {
      waitingStored += bytes;
      waitingPlain += bytes;
    } else {
      out += bytes;
    }
  };
  std::size_t shown = 0;
  ShownSegments segments(stored);
  while (shown < characters) {
    const auto item = segments.Next();
    if (!item) break;
    const std::size_t room = characters - shown;
    const Segment& segment = item->segment;
    if (segment.kind == Segment::Kind::Literal) {
      keep(segment.text.substr(0, room));
      if (segment.text.size() > room) break;
      shown += segment.text.size();
      continue;
    }
    const std::string_view written = Written(segment);
    const std::size_t width = item->character ? 1 : written.size();
    if (width > room) {
      // A [U+XXXX] tag is kept whole or not at all; other tags are shown
      // as plain text and may be cut like it.
      if (!UnicodeTagValue(segment.text)) keep(written.substr(0, room));
      break;
    }
    shown += width;
    if (item->character == U'[') {
      waiting = true;
      waitingStored += written;
      waitingPlain += '[';
    } else if (item->character) {
      out += waitingStored;
      waitingStored.clear();
      waitingPlain.clear();
      waiting = false;
      out += written;
    } else {
      keep(written);
    }
  }
  out += waitingPlain;
  return out;
}

bool SameShown(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // Without a bracket a stored text shows as its bytes.
  if (a.find('[') == std::string_view::npos && b.find('[') == std::string_view::npos) return false;
  return ShownFromStored(a) == ShownFromStored(b);
}

}  // namespace qs
