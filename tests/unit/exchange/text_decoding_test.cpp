#include "exchange/text_decoding.h"

#include <gtest/gtest.h>

#include <optional>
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

// The encodings files come in, each told by its bytes; none where the
// encoding cannot be told or the bytes break it.
TEST(TextOfFile, TellsTheEncodingOrRefusesTheFile) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"UTF-8 with a BOM", "\xEF\xBB\xBFПривет", "Привет"},
      {"UTF-8", "Привет", "Привет"},
      {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2 \xB9\x35", "Привет №5"},
      {"a UTF-8 BOM on Windows-1251", "\xEF\xBB\xBF\xCF\xF0\xE8", "При"},
      {"empty", "", ""},
      {"UTF-16 LE, as Notepad's «Юникод»", "\xFF\xFE" "a\0;\0\x1F\x04\r\0\n\0"s, "a;П\r\n"},
      {"UTF-16 BE", "\xFE\xFF\0a\x04\x1F\x27\x13"s, "aП✓"},
      {"UTF-16 LE, a surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "😀"},
      {"UTF-16 LE, only the mark", "\xFF\xFE", ""},
      {"UTF-16 cut short", "\xFF\xFE" "a\0b"s, std::nullopt},
      {"UTF-16, a high surrogate alone", "\xFF\xFE\x3D\xD8" "a\0"s, std::nullopt},
      {"UTF-16, a low surrogate alone", "\xFE\xFF\xDE\x00"s, std::nullopt},
      {"UTF-32 LE", "\xFF\xFE\0\0a\0\0\0"s, std::nullopt},
      {"UTF-32 BE", "\0\0\xFE\xFF\0\0\0a"s, std::nullopt},
      {"UTF-16 without a mark", "m\0e\0n\0u\0;\0t\0\r\0\n\0"s, std::nullopt},
      {"one stray zero byte in a text", "menu;te\0xt\r\nmore;lines\r\n"s, "menu;te\0xt\r\nmore;lines\r\n"s},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOfFile(c.bytes), c.text) << c.what;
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
