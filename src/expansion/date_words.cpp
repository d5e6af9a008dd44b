#include "expansion/date_words.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "expansion/number_words.h"
#include "model/cp1251.h"

namespace qs {

namespace {

// An ordinal's stem; only «трет-» takes the soft endings.
struct OrdinalStem {
  std::string_view stem;
  bool soft = false;
};

using Stems = std::array<OrdinalStem, 10>;

constexpr Stems kUnitStems{{
    {""}, {"перв"_cp1251}, {"втор"_cp1251}, {"трет"_cp1251, true}, {"четверт"_cp1251},
    {"пят"_cp1251}, {"шест"_cp1251}, {"седьм"_cp1251}, {"восьм"_cp1251}, {"девят"_cp1251},
}};

constexpr Stems kTeenStems{{
    {"десят"_cp1251}, {"одиннадцат"_cp1251}, {"двенадцат"_cp1251}, {"тринадцат"_cp1251},
    {"четырнадцат"_cp1251}, {"пятнадцат"_cp1251}, {"шестнадцат"_cp1251},
    {"семнадцат"_cp1251}, {"восемнадцат"_cp1251}, {"девятнадцат"_cp1251},
}};

constexpr Stems kTensStems{{
    {""}, {""}, {"двадцат"_cp1251}, {"тридцат"_cp1251}, {"сороков"_cp1251},
    {"пятидесят"_cp1251}, {"шестидесят"_cp1251}, {"семидесят"_cp1251},
    {"восьмидесят"_cp1251}, {"девяност"_cp1251},
}};

// A round hundred or thousand is one word: the count in the genitive joined
// to the ordinal.
constexpr Stems kHundredStems{{
    {""}, {"сот"_cp1251}, {"двухсот"_cp1251}, {"трехсот"_cp1251}, {"четырехсот"_cp1251},
    {"пятисот"_cp1251}, {"шестисот"_cp1251}, {"семисот"_cp1251}, {"восьмисот"_cp1251},
    {"девятисот"_cp1251},
}};

constexpr Stems kThousandStems{{
    {""}, {"тысячн"_cp1251}, {"двухтысячн"_cp1251}, {"трехтысячн"_cp1251},
    {"четырехтысячн"_cp1251}, {"пятитысячн"_cp1251}, {"шеститысячн"_cp1251},
    {"семитысячн"_cp1251}, {"восьмитысячн"_cp1251}, {"девятитысячн"_cp1251},
}};

// [soft][case]: первое, первого; третье, третьего.
constexpr std::string_view kEndings[2][2] = {
    {"ое"_cp1251, "ого"_cp1251},
    {"ье"_cp1251, "ьего"_cp1251},
};

constexpr std::array<std::string_view, 12> kMonthsGenitive{
    "января"_cp1251,  "февраля"_cp1251, "марта"_cp1251,    "апреля"_cp1251,
    "мая"_cp1251,     "июня"_cp1251,    "июля"_cp1251,     "августа"_cp1251,
    "сентября"_cp1251, "октября"_cp1251, "ноября"_cp1251,   "декабря"_cp1251,
};

constexpr std::string_view kYearGenitive = "года"_cp1251;
// A year is read «тысяча девятьсот…», not «одна тысяча девятьсот…».
constexpr std::string_view kOneThousand = "одна "_cp1251;

constexpr int kLargestOrdinal = 9999;

// The last nonzero part takes the ordinal; what stands before it is cardinal.
struct OrdinalSplit {
  int leading;
  OrdinalStem last;
};

OrdinalSplit Split(int n) {
  const int units = n % 10, tens = n / 10 % 10, hundreds = n / 100 % 10;
  if (n % 1000 == 0) return {0, kThousandStems[n / 1000]};
  if (n % 100 == 0) return {n - n % 1000, kHundredStems[hundreds]};
  if (tens == 1) return {n - n % 100, kTeenStems[units]};
  if (units == 0) return {n - n % 100, kTensStems[tens]};
  return {n - units, kUnitStems[units]};
}

std::string MonthGenitive(int month) {
  if (month < 1 || month > 12) return std::to_string(month);
  return std::string(kMonthsGenitive[month - 1]);
}

std::string Joined(std::initializer_list<std::string_view> words) {
  std::string out;
  for (const std::string_view word : words) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

std::string OrdinalOrDigits(int number, OrdinalCase form) {
  std::string words = OrdinalWords(number, form);
  return words.empty() ? std::to_string(number) : words;
}

}  // namespace

std::string OrdinalWords(int number, OrdinalCase form) {
  if (number < 1 || number > kLargestOrdinal) return {};
  const OrdinalSplit split = Split(number);
  std::string words;
  if (split.leading != 0) words = NumberToWords(std::to_string(split.leading));
  if (split.leading / 1000 == 1 && words.starts_with(kOneThousand)) {
    words.erase(0, kOneThousand.size());
  }
  if (!words.empty()) words += ' ';
  words += split.last.stem;
  words += kEndings[split.last.soft][form == OrdinalCase::Genitive];
  return words;
}

std::string DateInWords(const LocalDateTime& date) {
  return Joined({std::to_string(date.day), MonthGenitive(date.month), std::to_string(date.year),
                 kYearGenitive});
}

std::string DateSpelledOut(const LocalDateTime& date) {
  return Joined({OrdinalOrDigits(date.day, OrdinalCase::NeuterNominative),
                 MonthGenitive(date.month), OrdinalOrDigits(date.year, OrdinalCase::Genitive),
                 kYearGenitive});
}

}  // namespace qs
