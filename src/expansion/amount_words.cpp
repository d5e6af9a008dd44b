#include "expansion/amount_words.h"

#include <algorithm>

#include "expansion/number_words.h"
#include "model/cp1251.h"

namespace qs {

namespace {

// Both count with the masculine "один", "два" that NumberToWords gives its
// last triad: "один рубль", and the kopecks are written as digits.
constexpr CountedForms kRubles{"рублей"_cp1251, "рубль"_cp1251, "рубля"_cp1251};
constexpr CountedForms kKopecks{"копеек"_cp1251, "копейка"_cp1251, "копейки"_cp1251};
constexpr std::string_view kZeroRubles = "Ноль"_cp1251;

constexpr char kNoBreakSpace = '\xA0';  // Windows-1251
constexpr std::size_t kGroupDigits = 3;
constexpr std::size_t kMaxDecimals = 2;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitsAt(std::string_view text, std::size_t pos) {
  const auto from = text.begin() + static_cast<std::ptrdiff_t>(std::min(pos, text.size()));
  return static_cast<std::size_t>(std::find_if_not(from, text.end(), IsDigit) - from);
}

// A thousands group: one space or no-break space, then exactly three digits.
bool GroupAt(std::string_view text, std::size_t pos) {
  return pos < text.size() && (text[pos] == ' ' || text[pos] == kNoBreakSpace) &&
         DigitsAt(text, pos + 1) == kGroupDigits;
}

// Number words are lower case Cyrillic (а..я, 0xE0..0xFF); their capitals
// are 0x20 lower.
std::string Capitalised(std::string words) {
  if (!words.empty() && static_cast<unsigned char>(words[0]) >= 0xE0) {
    words[0] = static_cast<char>(static_cast<unsigned char>(words[0]) - 0x20);
  }
  return words;
}

}  // namespace

// A minus sign, a currency sign or any other text before the first digit is
// not part of the amount.
AmountReading ReadAmount(std::string_view text) {
  std::size_t pos = static_cast<std::size_t>(std::find_if(text.begin(), text.end(), IsDigit) -
                                             text.begin());
  if (pos == text.size()) return {};
  AmountReading reading{AmountReading::Status::Ok, {}};
  std::string& rubles = reading.amount.rubles;
  std::size_t run = DigitsAt(text, pos);
  rubles.append(text.substr(pos, run));
  pos += run;
  while (GroupAt(text, pos)) {
    rubles.append(text.substr(pos + 1, kGroupDigits));
    pos += 1 + kGroupDigits;
  }
  if (pos < text.size() && (text[pos] == ',' || text[pos] == '.')) {
    run = DigitsAt(text, pos + 1);
    if (run > kMaxDecimals) return {AmountReading::Status::NotMoney, {}};
    // «99.5» is 50 kopecks.
    if (run >= 1) reading.amount.kopecks += 10 * DigitValue(text[pos + 1]);
    if (run == 2) reading.amount.kopecks += DigitValue(text[pos + 2]);
  }
  return reading;
}

std::string AmountToWords(const Amount& amount) {
  const std::string_view rubles = amount.rubles;
  const int rubleTens = rubles.size() >= 2 ? DigitValue(rubles[rubles.size() - 2]) : 0;
  const int rubleUnits = rubles.empty() ? 0 : DigitValue(rubles.back());
  const std::string words = NumberToWords(rubles);
  std::string result = words.empty() ? std::string(kZeroRubles) : Capitalised(words);
  result += ' ';
  result += CountedForm(kRubles, rubleTens, rubleUnits);
  result += ' ';
  result += static_cast<char>('0' + amount.kopecks / 10);
  result += static_cast<char>('0' + amount.kopecks % 10);
  result += ' ';
  result += CountedForm(kKopecks, amount.kopecks / 10, amount.kopecks % 10);
  return result;
}

}  // namespace qs
