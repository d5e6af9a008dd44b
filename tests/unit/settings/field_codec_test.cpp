#include "settings/field_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace qs {
namespace {

std::string Bytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

TEST(Base64Le, PacksTheFirstByteIntoTheLowestBits) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"abc", "hJ2Y"},  // standard base64 would give "YWJj"
      {"a", "hB"},
      {"ab", "hJG"},
      {"", ""},
      {std::string("\0\0\0", 3), "AAAA"},
      {"\xFF\xFF\xFF", "////"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Base64LeEncode(c.bytes), c.text);
    EXPECT_EQ(Base64LeDecode(c.text), c.bytes);
  }
}

TEST(Base64Le, OutputLengthFollowsTheLastGroup) {
  // 3 bytes give 4 characters, 4 give 6, 5 give 7.
  const std::size_t expected[] = {0, 2, 3, 4, 6, 7, 8, 10, 11, 12};
  for (std::size_t n = 0; n < std::size(expected); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Base64LeEncode(std::string(n, 'x')).size(), expected[n]);
    EXPECT_EQ(EncodeField(std::string(n, 'x')).size(), expected[n]);
    EXPECT_EQ(EncodedFieldLength(n), expected[n]);
  }
}

TEST(Base64Le, DecodeIsLenient) {
  const struct {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"hJ2YQ", "abc"},                            // a lone last character gives no byte
      {"Q", ""},
      {"====", std::string("\0\0\0", 3)},          // characters outside the alphabet count as 0
      {"hJ2Y \r\n", std::string("abc\0\0", 5)},    // whitespace too
      {"hJ", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Base64LeDecode(c.text), c.bytes);
  }
}

TEST(FieldScrambler, KnownAnswersWithTheFieldKey) {
  // Worked by hand: K = 27094 = 0x69D6, so the first byte is XORed with 0x69;
  // then K = (27094 + 0x08) * 719 + 33125 mod 65536 = 0xD7E7.
  EXPECT_EQ(XorEncode("a", kFieldKey), "\x08");
  EXPECT_EQ(XorEncode("ab", kFieldKey), "\x08\xB5");
  EXPECT_EQ(EncodeField("a"), "IA");
  EXPECT_EQ(EncodeField("ab"), "IUL");
  EXPECT_EQ(DecodeField("IUL"), "ab");
  EXPECT_EQ(DecodeField("IULvQ"), "abc");  // a lone last character gives no byte
  EXPECT_EQ(EncodeField(""), "");
  EXPECT_EQ(DecodeField(""), "");
}

// The fused field routines against the two passes they stand for, over
// every remainder of the groups and every byte value.
TEST(FieldScrambler, FusedRoutinesAgreeWithTheTwoPasses) {
  for (std::size_t n = 0; n < 300; ++n) {
    SCOPED_TRACE(n);
    const std::string plain = Bytes(n, static_cast<unsigned>(n));
    const std::string encoded = EncodeField(plain);
    EXPECT_EQ(encoded, Base64LeEncode(XorEncode(plain, kFieldKey)));
    EXPECT_EQ(DecodeField(encoded), plain);
    EXPECT_EQ(XorDecode(XorEncode(plain, 4711), 4711), plain);
    // Any text decodes, including lengths that leave a lone character.
    const std::string text = Bytes(n, static_cast<unsigned>(n) + 1000);
    EXPECT_EQ(DecodeField(text), XorDecode(Base64LeDecode(text), kFieldKey));
  }
}

// Keys other than the field key, among them the ends of the range: the
// running key must wrap at 16 bits from the first byte on.
TEST(FieldScrambler, EveryKeyAgreesWithTheTwoPasses) {
  for (const std::uint16_t key : {std::uint16_t{0}, std::uint16_t{4711}, std::uint16_t{65535}}) {
    SCOPED_TRACE(key);
    for (std::size_t n = 0; n < 100; ++n) {
      SCOPED_TRACE(n);
      const std::string plain = Bytes(n, static_cast<unsigned>(n) + 500);
      EXPECT_EQ(EncodeField(plain, key), Base64LeEncode(XorEncode(plain, key)));
      EXPECT_EQ(DecodeField(EncodeField(plain, key), key), plain);
      const std::string text = Bytes(n, static_cast<unsigned>(n) + 2000);
      EXPECT_EQ(DecodeField(text, key), XorDecode(Base64LeDecode(text), key));
    }
  }
}

// Around the lengths where the XOR pass's 16-bit counter wraps, for fields
// that were encoded and for any text at all.
TEST(FieldScrambler, DecodeStopsTheXorPassAtLengthMod65536) {
  for (const std::size_t length : {65535u, 65536u, 65537u, 65550u, 65567u, 70000u, 131072u + 40}) {
    SCOPED_TRACE(length);
    const std::string plain = Bytes(length, static_cast<unsigned>(length));
    const std::string encoded = EncodeField(plain);
    EXPECT_TRUE(DecodeField(encoded) == plain);
    const std::string text = Bytes(encoded.size() + 1, 3);
    EXPECT_TRUE(DecodeField(text) == XorDecode(Base64LeDecode(text), kFieldKey));
  }
}

TEST(FieldScrambler, OnlyTheFirstLengthMod65536BytesAreXored) {
  const struct {
    std::size_t length;
    std::size_t xored;
  } cases[] = {{65535, 65535}, {65536, 0}, {70000, 70000 - 65536}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string plain = Bytes(c.length, 7);
    const std::string scrambled = XorEncode(plain, kFieldKey);
    ASSERT_EQ(scrambled.size(), plain.size());
    // Compared as booleans: a failure would print megabytes otherwise.
    EXPECT_TRUE(scrambled.compare(c.xored, std::string::npos, plain, c.xored) == 0);
    if (c.xored > 0) {
      EXPECT_FALSE(scrambled.compare(0, c.xored, plain, 0, c.xored) == 0);
    }
    EXPECT_TRUE(XorDecode(scrambled, kFieldKey) == plain);

    const std::string encoded = EncodeField(plain);
    EXPECT_TRUE(encoded == Base64LeEncode(scrambled));
    EXPECT_TRUE(DecodeField(encoded) == plain);
  }
}

TEST(FieldScrambler, AppendKeepsWhatIsAlreadyThere) {
  std::string out = "<a>";
  AppendEncodedField(out, "abc");
  EXPECT_EQ(out, "<a>" + EncodeField("abc"));
}

}  // namespace
}  // namespace qs
