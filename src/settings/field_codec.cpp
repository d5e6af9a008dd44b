// A scrambled field is written in two steps: the XOR pass, then base64 with
// the first byte in the lowest bits. Each step is described once below; a
// field runs the two over each byte in turn, without a string in between.
#include "settings/field_codec.h"

#include <algorithm>
#include <array>

namespace qs {

namespace {

// The XOR pass: each byte is XORed with the high byte of a 16-bit running
// key, which then takes in the scrambled byte. Its position counter is 16
// bits wide, so only the first L mod 65536 bytes of a field of L bytes pass
// through it; the rest stay as they are.
class XorPass {
 public:
  XorPass(std::uint16_t key, std::size_t length) : key_(key), left_(length & 0xFFFF) {}

  unsigned char Encode(unsigned char plain) {
    if (left_ == 0) return plain;
    const auto scrambled = static_cast<unsigned char>(plain ^ (key_ >> 8));
    Take(scrambled);
    return scrambled;
  }

  unsigned char Decode(unsigned char scrambled) {
    if (left_ == 0) return scrambled;
    const auto plain = static_cast<unsigned char>(scrambled ^ (key_ >> 8));
    Take(scrambled);
    return plain;
  }

 private:
  void Take(unsigned char scrambled) {
    key_ = (key_ + scrambled) * 719 + 33125;
    --left_;
  }

  // Only the low 16 bits are ever read, and arithmetic modulo 2^32 agrees
  // with arithmetic modulo 2^16 on them: no masking needed.
  std::uint32_t key_;
  std::size_t left_;
};

// Base64 with the first byte of each group of three in the lowest six bits
// of the first character. A last group of one or two bytes gives two or
// three characters, and no '=' is written.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet ('=', whitespace, anything) count as 0.
constexpr std::array<std::uint8_t, 256> kDigitOf = [] {
  std::array<std::uint8_t, 256> table{};
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}();

std::size_t EncodedLength(std::size_t bytes) {
  return bytes / 3 * 4 + (bytes % 3 == 0 ? 0 : bytes % 3 + 1);
}

// A lone last character carries only six bits: no byte.
std::size_t DecodedLength(std::size_t chars) {
  return chars / 4 * 3 + (chars % 4 <= 1 ? 0 : chars % 4 - 1);
}

// Writes the characters for n bytes, taking each byte from nextByte().
template <typename NextByte>
void Base64Encode(std::size_t n, NextByte nextByte, char* out) {
  for (std::size_t at = 0; at < n; at += 3) {
    const std::size_t bytes = std::min<std::size_t>(3, n - at);
    std::uint32_t group = 0;
    for (std::size_t b = 0; b < bytes; ++b) group |= std::uint32_t{nextByte()} << (8 * b);
    for (std::size_t c = 0; c < bytes + 1; ++c) *out++ = kAlphabet[(group >> (6 * c)) & 63];
  }
}

// Hands each byte that the characters stand for to putByte, in order.
template <typename PutByte>
void Base64Decode(std::string_view text, PutByte putByte) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const std::size_t chars = std::min<std::size_t>(4, text.size() - at);
    std::uint32_t group = 0;
    for (std::size_t c = 0; c < chars; ++c) group |= std::uint32_t{kDigitOf[in[at + c]]} << (6 * c);
    for (std::size_t b = 0; b + 1 < chars; ++b) putByte(static_cast<unsigned char>(group >> (8 * b)));
  }
}

// Reads the bytes of a text one after the other.
class ByteReader {
 public:
  explicit ByteReader(std::string_view text)
      : at_(reinterpret_cast<const unsigned char*>(text.data())) {}
  unsigned char Next() { return *at_++; }

 private:
  const unsigned char* at_;
};

}  // namespace

std::string XorEncode(std::string_view plain, std::uint16_t key) {
  std::string out(plain);
  XorPass pass(key, out.size());
  for (char& c : out) c = static_cast<char>(pass.Encode(static_cast<unsigned char>(c)));
  return out;
}

std::string XorDecode(std::string_view scrambled, std::uint16_t key) {
  std::string out(scrambled);
  XorPass pass(key, out.size());
  for (char& c : out) c = static_cast<char>(pass.Decode(static_cast<unsigned char>(c)));
  return out;
}

std::string Base64LeEncode(std::string_view bytes) {
  std::string out(EncodedLength(bytes.size()), '\0');
  ByteReader in(bytes);
  Base64Encode(bytes.size(), [&] { return in.Next(); }, out.data());
  return out;
}

std::string Base64LeDecode(std::string_view text) {
  std::string out(DecodedLength(text.size()), '\0');
  char* o = out.data();
  Base64Decode(text, [&](unsigned char b) { *o++ = static_cast<char>(b); });
  return out;
}

std::size_t EncodedFieldLength(std::size_t plainLength) { return EncodedLength(plainLength); }

void AppendEncodedField(std::string& out, std::string_view text, std::uint16_t key) {
  const std::size_t start = out.size();
  out.resize(start + EncodedLength(text.size()));
  ByteReader in(text);
  XorPass pass(key, text.size());
  Base64Encode(text.size(), [&] { return pass.Encode(in.Next()); }, out.data() + start);
}

std::string EncodeField(std::string_view text, std::uint16_t key) {
  std::string out;
  AppendEncodedField(out, text, key);
  return out;
}

std::string DecodeField(std::string_view text, std::uint16_t key) {
  std::string out(DecodedLength(text.size()), '\0');
  char* o = out.data();
  XorPass pass(key, out.size());
  Base64Decode(text, [&](unsigned char b) { *o++ = static_cast<char>(pass.Decode(b)); });
  return out;
}

}  // namespace qs
