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

// A section that never closes would swallow the rest of the script: the
// reader gives nothing but the line of its "(".
TEST(ReadHotstrings, ASectionLeftOpenRefusesTheWholeScript) {
  const ImportedFile file = ReadHotstrings("::x::y\n::a::\n\n(\nline\n::b::c\n");
  EXPECT_EQ(file.unclosedAt, 4u);
  EXPECT_TRUE(file.list.entries.empty());
  EXPECT_EQ(file.unread, Unread{});
  EXPECT_EQ(ReadHotstrings("::a::\n(\nline\n)\n::b::c\n").unclosedAt, 0u);
}

// Without the R or T option the replacement is sent as keys: the keys and
// characters in braces that this program can type become its tags and
// characters; a key it has no tag for, a modifier and code are counted.
TEST(ReadHotstrings, CarriesOutSendSyntaxUnlessTheTextIsLiteral) {
  struct Case {
    std::string line;
    std::string text;  // empty: the line is counted, no entry
  };
  const Case cases[] = {
      {"::sig::С уважением,{Enter}Иван", "С уважением,\r\nИван"},
      {"::e3::a{Enter 3}b", "a\r\n\r\n\r\nb"},
      {"::keys::{tab}a{Left}{RIGHT}{Up}{Down}{Space}b", "[TAB]a[LEFT][RIGHT][UP][DOWN] b"},
      {"::ch::{!}{#}{+}{^}{{}{}}", "!#+^{}"},
      {"::rep::{- 3}{! 2}", "---!!"},
      {"::uni::{U+2713} {u+1F600} {U+0416}", "✓ 😀 Ж"},
      {"::end::Иван{Enter}", "Иван[ENTER]"},
      {"::both::`n{Enter}mid{Enter}`n ", "[ENTER][ENTER]mid[ENTER][ENTER]"},
      {"::raw::{Raw}{Enter}+!", "{Enter}+!"},
      {":R:r::{Enter} +7 #1 ^a !", "{Enter} +7 #1 ^a !"},
      {":*T:t::{Tab}{Esc}", "{Tab}{Esc}"},
      {":r0:r0::a{Enter}b", "a\r\nb"},
      {"::bs::a{Backspace}", ""},
      {"::bs2::a{BS}", ""},
      {"::esc::{Esc}", ""},
      {"::home::{Home}x", ""},
      {"::down::{Enter down}", ""},
      {"::many::{Tab 1000}", ""},
      {"::open::a{Enter", ""},
      {"::plus::+7 (495) 123-45-67", ""},
      {"::ctrl::^v", ""},
      {"::alt::a!", ""},
      {"::win::#r", ""},
      {":X:code::MsgBox hi", ""},
      {":*x:code2::Run notepad", ""},
      {"::esc2::`{Enter`}", "{Enter}"},
  };
  for (const Case& c : cases) {
    const ImportedFile file = ReadHotstrings(c.line);
    if (c.text.empty()) {
      EXPECT_TRUE(file.list.entries.empty()) << c.line;
      EXPECT_EQ(file.unread, (Unread{1, 1})) << c.line;
      continue;
    }
    ASSERT_EQ(file.list.entries.size(), 1u) << c.line;
    EXPECT_EQ(file.list.entries[0].text, c.text) << c.line;
    EXPECT_EQ(file.unread, Unread{}) << c.line;
  }
}

// A bracket the script types as itself stays one: where it would read as
// one of this program's tags it is stored as [U+005B]; elsewhere it stays.
TEST(ReadHotstrings, KeepsTheScriptsBracketsLiteral) {
  struct Case {
    std::string line;
    std::string text;
  };
  const Case cases[] = {
      {"::a::x[TAB]y", "x[U+005B]TAB]y"},
      {"::b::[ENTER] [ДД.ММ.ГГГГ]", "[U+005B]ENTER] [U+005B]ДД.ММ.ГГГГ]"},
      {":T:u::[U+2713]", "[U+005B]U+2713]"},
      {"::c::[note] [x", "[note] [x"},
      {"::d::[{Tab}]", "[U+005B][TAB]]"},
      {":R:e::[TAB]{Tab}", "[U+005B]TAB]{Tab}"},
  };
  for (const Case& c : cases) {
    const ImportedFile file = ReadHotstrings(c.line);
    ASSERT_EQ(file.list.entries.size(), 1u) << c.line;
    EXPECT_EQ(file.list.entries[0].text, c.text) << c.line;
  }
}

TEST(ReadHotstrings, DropsControlCharactersAndCountsThem) {
  const ImportedFile file = ReadHotstrings("::a::x{U+0008}y{U+001B}\n::b::{U+0001}\n");
  EXPECT_EQ(file.list.entries, (std::vector<ExchangeEntry>{{"a", "xy", "", "a"}}));
  EXPECT_EQ(file.droppedControls, 2u);
  EXPECT_EQ(file.unread, (Unread{1, 2}));
}

}  // namespace
}  // namespace qs
