#include "exchange/hotstring_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs {
namespace {

// One line each: the entry it gives, or none when it is counted.
TEST(ReadHotstrings, TakesHotstringLinesWithTheirEscapes) {
  struct Case {
    std::string line;
    std::string abbreviation;  // empty: the line is counted, no entry
    std::string text;
  };
  const Case cases[] = {
      {"::btw::by the way", "btw", "by the way"},
      {":*:sig::Best regards,`nIvan", "sig", "Best regards,\r\nIvan"},
      {":C?*:addr::ул. Ленина, 1`tкв. 2", "addr", "ул. Ленина, 1\tкв. 2"},
      {"  ::ind::indented line  ", "ind", "indented line"},
      {"::crlf::a`r`nb`rc", "crlf", "a\r\nb\r\nc"},
      {"::esc::`` `; `: `s `x", "esc", "` ; : \x20 x"},
      {"::cmt::text ;a comment", "cmt", "text "},
      {"::semi::a;b `;c", "semi", "a;b ;c"},
      {"::a:b::colon in the abbreviation", "a:b", "colon in the abbreviation"},
      {"::спс::спасибо", "спс", "спасибо"},
      {"::empty::", "", ""},
      {"::blank::   ;only a comment", "", ""},
      {"::::no abbreviation", "", ""},
      {":: ::blank abbreviation", "", ""},
      {"::noend:replacement", "", ""},
      {":opts", "", ""},
      {"^j::Send hello", "", ""},
      {"#Hotstring EndChars -()", "", ""},
      {"MsgBox hi", "", ""},
  };
  for (const Case& c : cases) {
    const ImportedFile file = ReadHotstrings(c.line);
    if (c.abbreviation.empty()) {
      EXPECT_TRUE(file.list.entries.empty()) << c.line;
      EXPECT_EQ(file.unread, (Unread{1, 1})) << c.line;
      continue;
    }
    const ExchangeEntry expected{c.abbreviation, c.text, "", c.abbreviation};
    EXPECT_EQ(file.list.entries, std::vector<ExchangeEntry>{expected}) << c.line;
    EXPECT_EQ(file.unread, Unread{}) << c.line;
  }
}

// A whole script: comments and blank lines pass; a hotstring whose text
// comes below it (a continuation section, or code) counts once, its
// section with it; other lines count one each.
TEST(ReadHotstrings, CountsWhatIsNoHotstringLineByLine) {
  const std::string script =
      "; Snippets\r\n"           // 1
      "\r\n"                     // 2
      "::btw::by the way\r\n"    // 3
      "::cont::\r\n"             // 4: its section follows
      "\r\n"                     // 5
      "(\r\n"                    // 6
      "::inside::the section\r\n"  // 7
      ")\r\n"                    // 8
      "/*\r\n"                   // 9
      "::commented::out\r\n"     // 10
      "*/\r\n"                   // 11
      "/* one line */\r\n"       // 12
      "::code::\n"               // 13: code below it
      "MsgBox hi\n"              // 14
      "return\n"                 // 15
      "::last::end";             // 16
  const ImportedFile file = ReadHotstrings(script);
  const std::vector<ExchangeEntry> expected{{"btw", "by the way", "", "btw"},
                                            {"last", "end", "", "last"}};
  EXPECT_EQ(file.list.entries, expected);
  EXPECT_EQ(file.unread, (Unread{4, 4}));  // lines 4, 13, 14, 15
}

TEST(ReadHotstrings, ASectionLeftOpenTakesTheRestOfTheScript) {
  const ImportedFile file = ReadHotstrings("::a::\n(\nline\n::b::c\n");
  EXPECT_TRUE(file.list.entries.empty());
  EXPECT_EQ(file.unread, (Unread{1, 1}));
}

}  // namespace
}  // namespace qs
