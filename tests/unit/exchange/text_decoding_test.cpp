#include "exchange/text_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs {
namespace {

TEST(IsValidUtf8, RefusesEveryMalformedSequence) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"Привет ✓ 😀", true},
      {"\xF4\x8F\xBF\xBF", true},        // U+10FFFF
      {"\xEF\xBB\xBF", true},            // a BOM is a character too
      {"\xCF\xF0\xE8", false},           // Windows-1251
      {"\x80", false},                   // a stray continuation byte
      {"\xC3", false},                   // cut short
      {"\xE2\x9C", false},               // cut short
      {"\xC0\xAF", false},               // overlong "/"
      {"\xE0\x80\xAF", false},           // overlong
      {"\xF0\x80\x80\xAF", false},       // overlong
      {"\xED\xA0\x80", false},           // a surrogate
      {"\xF4\x90\x80\x80", false},       // past U+10FFFF
      {"\xF8\x88\x80\x80\x80", false},   // five bytes
      {"\xE2\x28\xA1", false},           // a missing continuation
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(TextOfFile, TakesUtf8WithOrWithoutBomAndWindows1251Otherwise) {
  EXPECT_EQ(TextOfFile("\xEF\xBB\xBFПривет"), "Привет");
  EXPECT_EQ(TextOfFile("Привет"), "Привет");
  EXPECT_EQ(TextOfFile("\xCF\xF0\xE8\xE2\xE5\xF2 \xB9\x35"), "Привет №5");
  EXPECT_EQ(TextOfFile("\xEF\xBB\xBF\xCF\xF0\xE8"), "При");  // a BOM on bytes that are not UTF-8
  EXPECT_EQ(TextOfFile(""), "");
}

TEST(SplitLines, SplitsAtEveryKindOfLineEnd) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitLines("\n"), (Lines{""}));
  EXPECT_EQ(SplitLines(""), Lines{});
}

}  // namespace
}  // namespace qs
