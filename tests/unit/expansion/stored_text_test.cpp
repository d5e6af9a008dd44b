#include "expansion/stored_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "expansion/tag_scanner.h"
#include "model/cp1251.h"

namespace qs {
namespace {

TEST(UnicodeTagValue, NamesFourToSixHexDigitsOfAScalarValue) {
  struct Case {
    std::string_view name;
    std::optional<char32_t> value;
  };
  const Case cases[] = {
      {"U+2713", 0x2713},     {"U+1F600", 0x1F600},   {"U+01F600", 0x1F600},
      {"U+10FFFF", 0x10FFFF}, {"U+0020", 0x20},       {"U+00e9", 0xE9},
      {"U+aBcD", 0xABCD},     {"U+0041", 0x41},       {"U+FFFD", 0xFFFD},
      {"U+001F", {}},         {"U+0000", {}},         {"U+D800", {}},
      {"U+DFFF", {}},         {"U+110000", {}},       {"U+123", {}},
      {"U+1234567", {}},      {"U+12G4", {}},         {"u+2713", {}},
      {"U2713", {}},          {"U+", {}},             {"", {}},
      {" U+2713", {}},        {"U+2713 ", {}},        {"U++2713", {}},
      {"U+-123", {}},         {"U-2713", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnicodeTagValue(c.name), c.value) << c.name;
  }
}

TEST(UnicodeTag, WritesAtLeastFourCapitalDigits) {
  EXPECT_EQ(UnicodeTag(0x2713), "[U+2713]");
  EXPECT_EQ(UnicodeTag(0xE9), "[U+00E9]");
  EXPECT_EQ(UnicodeTag(0x1F600), "[U+1F600]");
  EXPECT_EQ(UnicodeTag(0x10FFFF), "[U+10FFFF]");
}

// Stored form (shown here in UTF-8, so that tags and Cyrillic read alike)
// and shown form of texts with and without characters outside
// Windows-1251.
TEST(StoredText, StoresWhatWindows1251LacksAsTagsAndShowsItAgain) {
  struct Case {
    std::string_view entered;  // UTF-8
    std::string_view stored;   // UTF-8 of the Windows-1251 bytes
    std::string_view shown;    // UTF-8
  };
  const Case cases[] = {
      {"Привет, Ёж — №5 «€»", "Привет, Ёж — №5 «€»", "Привет, Ёж — №5 «€»"},
      {"Готово ✓ 😀", "Готово [U+2713] [U+1F600]", "Готово ✓ 😀"},
      {"é ә", "[U+00E9] [U+04D9]", "é ә"},
      {"[TAB]✓[ENTER]", "[TAB][U+2713][ENTER]", "[TAB]✓[ENTER]"},
      // A "[" before a stored character with no "]" between them is
      // stored as a tag and shown as the bracket it is.
      {"[✓", "[U+005B][U+2713]", "[✓"},
      {"a[b[c✓]", "a[U+005B]b[U+005B]c[U+2713]]", "a[b[c✓]"},
      {"[✓] и [😀", "[U+005B][U+2713]] и [U+005B][U+1F600]", "[✓] и [😀"},
      {"[x]✓", "[x][U+2713]", "[x]✓"},
      // Written by hand where no bracket needs it, it stays as written:
      // shown as «[», it would be stored back as a plain bracket.
      {"[U+005B]x", "[U+005B]x", "[U+005B]x"},
      {"[U+005B]] ✓", "[U+005B]] [U+2713]", "[U+005B]] ✓"},
      {"[U+005B][TAB]✓", "[U+005B][TAB][U+2713]", "[U+005B][TAB]✓"},
      // Before a character stored as a tag it is the bracket it types.
      {"[U+005B]✓", "[U+005B][U+2713]", "[✓"},
      {"", "", ""},
      // Tags of characters that Windows-1251 has are shown as written.
      {"[U+0041] [U+00A0]", "[U+0041] [U+00A0]", "[U+0041] [U+00A0]"},
      // Typed by hand: a tag is a tag, whoever wrote it.
      {"[U+2713]", "[U+2713]", "✓"},
      // Not tags to the typing run, so not characters either.
      {"[U+D800] [U+12] [a[U+2713]", "[U+D800] [U+12] [a[U+2713]", "[U+D800] [U+12] [a[U+2713]"},
      // Malformed UTF-8 and an encoded surrogate.
      {"a\xFF" "b\xED\xA0\x80", "a[U+FFFD]b[U+FFFD]", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered);
    const std::string stored = StoredFromUtf8(c.entered);
    EXPECT_EQ(Cp1251ToUtf8(stored), c.stored);
    EXPECT_EQ(ShownFromStored(stored), c.shown);
  }
}

// What the typing run makes of a stored text, as code points.
std::u32string Typed(std::string_view stored) {
  std::u32string out;
  const auto literal = [&](std::string_view text) {
    for (const char c : text) out += Cp1251CodePoint(static_cast<unsigned char>(c));
  };
  TagScanner scanner(stored);
  while (const auto segment = scanner.Next()) {
    if (segment->kind == Segment::Kind::Literal) {
      literal(segment->text);
    } else if (const auto value = UnicodeTagValue(segment->text)) {
      out += *value;
    } else {
      literal("[");
      literal(segment->text);
      literal("]");
    }
  }
  return out;
}

// The first `characters` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& utf8, std::size_t characters) {
  std::size_t end = 0;
  for (; end < utf8.size() && characters > 0; --characters) cp1251_detail::NextCodePoint(utf8, end);
  return utf8.substr(0, end);
}

// Over texts made of brackets, tag-like pieces and characters inside and
// outside Windows-1251: the stored form types what was entered, storing
// what is shown gives the same stored text back, and a text with no tag
// written by hand (no "U") is shown exactly as it was entered, and its cut
// shows the start of that.
TEST(StoredText, TypesWhatWasEnteredAndSurvivesTheWindows) {
  const char32_t alphabet[] = {'a', '[', ']', 'U', '+', '2', '7', 0x2713, 0x1F600, 0x0416, 0xE9};
  std::mt19937 gen(11);
  for (int n = 0; n < 20000; ++n) {
    std::u32string entered;
    std::string utf8;
    for (std::size_t length = gen() % 12; length > 0; --length) {
      const char32_t c = alphabet[gen() % std::size(alphabet)];
      entered += c;
      AppendUtf8(utf8, c);
    }
    SCOPED_TRACE(utf8);
    const std::string stored = StoredFromUtf8(utf8);
    ASSERT_EQ(Typed(stored), entered);
    ASSERT_EQ(StoredFromUtf8(ShownFromStored(stored)), stored);
    if (utf8.find('U') != std::string::npos) continue;
    ASSERT_EQ(ShownFromStored(stored), utf8);
    const std::size_t cut = gen() % 14;
    ASSERT_EQ(ShownFromStored(CutStoredText(stored, cut)), FirstCharacters(utf8, cut)) << cut;
  }
}

TEST(CutStoredText, CountsShownCharactersAndNeverCutsATag) {
  struct Case {
    std::string_view stored;  // UTF-8 of the Windows-1251 bytes
    std::size_t characters;
    std::string_view cut;
  };
  const Case cases[] = {
      {"abcdef", 4, "abcd"},
      {"abc", 30, "abc"},
      {"ab[U+1F600]cd", 3, "ab[U+1F600]"},
      {"ab[U+1F600]cd", 4, "ab[U+1F600]c"},
      {"ab[U+1F600]cd", 2, "ab"},
      {"[U+2713][U+2713][U+2713]", 2, "[U+2713][U+2713]"},
      // Shown as written: eight characters, kept whole or not at all.
      {"ab[U+0041]cd", 5, "ab"},
      {"ab[U+0041]cd", 10, "ab[U+0041]"},
      // Other tags are plain text on the screen and are cut like it.
      {"ab[TAB]cd", 4, "ab[T"},
      {"ab[TAB]cd", 7, "ab[TAB]"},
      // A bracket stored as a tag is one shown character; cut off from the
      // character it stands before, it is a plain bracket again.
      {"ab[U+005B]c[U+2713]d", 3, "ab["},
      {"ab[U+005B]c[U+2713]d", 4, "ab[c"},
      {"ab[U+005B]c[U+2713]d", 5, "ab[U+005B]c[U+2713]"},
      {"[U+005B]x[U+005B][U+2713]", 3, "[x["},
      {"[U+005B]x[U+005B][U+2713]", 4, "[U+005B]x[U+005B][U+2713]"},
      // Shown as written where no bracket needs it.
      {"[U+005B]]x", 5, ""},
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(Cp1251ToUtf8(CutStoredText(Utf8ToCp1251(c.stored), c.characters)), c.cut);
  }
}

}  // namespace
}  // namespace qs
