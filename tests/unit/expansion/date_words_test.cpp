#include "expansion/date_words.h"

#include <gtest/gtest.h>

#include <string>

#include "expansion/calendar.h"
#include "expansion/day_offset.h"
#include "model/cp1251.h"

namespace qs {
namespace {

// Hand-checked: every day of a month, and the years whose ordinal is not
// simply the cardinal with its last word changed (round hundreds and
// thousands, the leading «тысяча» without «одна», 40 and 80, the soft 3).
TEST(OrdinalWords, DaysAndYears) {
  struct Case {
    int number;
    std::string_view neuterNominative;  // UTF-8
    std::string_view genitive;
  };
  const Case cases[] = {
      {1, "первое", "первого"},
      {2, "второе", "второго"},
      {3, "третье", "третьего"},
      {4, "четвертое", "четвертого"},
      {5, "пятое", "пятого"},
      {6, "шестое", "шестого"},
      {7, "седьмое", "седьмого"},
      {8, "восьмое", "восьмого"},
      {9, "девятое", "девятого"},
      {10, "десятое", "десятого"},
      {11, "одиннадцатое", "одиннадцатого"},
      {12, "двенадцатое", "двенадцатого"},
      {13, "тринадцатое", "тринадцатого"},
      {14, "четырнадцатое", "четырнадцатого"},
      {15, "пятнадцатое", "пятнадцатого"},
      {16, "шестнадцатое", "шестнадцатого"},
      {17, "семнадцатое", "семнадцатого"},
      {18, "восемнадцатое", "восемнадцатого"},
      {19, "девятнадцатое", "девятнадцатого"},
      {20, "двадцатое", "двадцатого"},
      {21, "двадцать первое", "двадцать первого"},
      {22, "двадцать второе", "двадцать второго"},
      {23, "двадцать третье", "двадцать третьего"},
      {24, "двадцать четвертое", "двадцать четвертого"},
      {25, "двадцать пятое", "двадцать пятого"},
      {26, "двадцать шестое", "двадцать шестого"},
      {27, "двадцать седьмое", "двадцать седьмого"},
      {28, "двадцать восьмое", "двадцать восьмого"},
      {29, "двадцать девятое", "двадцать девятого"},
      {30, "тридцатое", "тридцатого"},
      {31, "тридцать первое", "тридцать первого"},
      {40, "сороковое", "сорокового"},
      {80, "восьмидесятое", "восьмидесятого"},
      {90, "девяностое", "девяностого"},
      {100, "сотое", "сотого"},
      {1000, "тысячное", "тысячного"},
      {1100, "тысяча сотое", "тысяча сотого"},
      {1900, "тысяча девятисотое", "тысяча девятисотого"},
      {1913, "тысяча девятьсот тринадцатое", "тысяча девятьсот тринадцатого"},
      {1941, "тысяча девятьсот сорок первое", "тысяча девятьсот сорок первого"},
      {1980, "тысяча девятьсот восьмидесятое", "тысяча девятьсот восьмидесятого"},
      {1999, "тысяча девятьсот девяносто девятое", "тысяча девятьсот девяносто девятого"},
      {2000, "двухтысячное", "двухтысячного"},
      {2001, "две тысячи первое", "две тысячи первого"},
      {2003, "две тысячи третье", "две тысячи третьего"},
      {2010, "две тысячи десятое", "две тысячи десятого"},
      {2019, "две тысячи девятнадцатое", "две тысячи девятнадцатого"},
      {2020, "две тысячи двадцатое", "две тысячи двадцатого"},
      {2025, "две тысячи двадцать пятое", "две тысячи двадцать пятого"},
      {2040, "две тысячи сороковое", "две тысячи сорокового"},
      {2100, "две тысячи сотое", "две тысячи сотого"},
      {2200, "две тысячи двухсотое", "две тысячи двухсотого"},
      {2300, "две тысячи трехсотое", "две тысячи трехсотого"},
      {2108, "две тысячи сто восьмое", "две тысячи сто восьмого"},
      {3000, "трехтысячное", "трехтысячного"},
      {5000, "пятитысячное", "пятитысячного"},
      {9999, "девять тысяч девятьсот девяносто девятое",
       "девять тысяч девятьсот девяносто девятого"},
      {1601, "тысяча шестьсот первое", "тысяча шестьсот первого"},
      {999, "девятьсот девяносто девятое", "девятьсот девяносто девятого"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1251ToUtf8(OrdinalWords(c.number, OrdinalCase::NeuterNominative)),
              c.neuterNominative)
        << c.number;
    EXPECT_EQ(Cp1251ToUtf8(OrdinalWords(c.number, OrdinalCase::Genitive)), c.genitive)
        << c.number;
  }
}

TEST(OrdinalWords, NoneOutsideOneToNineThousandNineHundredNinetyNine) {
  for (const int number : {0, -1, 10000, 20000}) {
    EXPECT_EQ(OrdinalWords(number, OrdinalCase::Genitive), "") << number;
  }
}

TEST(DateWords, BothFormsForEveryMonth) {
  struct Case {
    LocalDateTime date;
    std::string_view inWords;  // UTF-8
    std::string_view spelledOut;
  };
  const Case cases[] = {
      {{2025, 1, 1}, "1 января 2025 года", "первое января две тысячи двадцать пятого года"},
      {{2024, 2, 29}, "29 февраля 2024 года",
       "двадцать девятое февраля две тысячи двадцать четвертого года"},
      {{2023, 3, 8}, "8 марта 2023 года", "восьмое марта две тысячи двадцать третьего года"},
      {{2000, 4, 12}, "12 апреля 2000 года", "двенадцатое апреля двухтысячного года"},
      {{2025, 5, 5}, "5 мая 2025 года", "пятое мая две тысячи двадцать пятого года"},
      {{2001, 6, 22}, "22 июня 2001 года", "двадцать второе июня две тысячи первого года"},
      {{1999, 7, 3}, "3 июля 1999 года",
       "третье июля тысяча девятьсот девяносто девятого года"},
      {{2010, 8, 31}, "31 августа 2010 года", "тридцать первое августа две тысячи десятого года"},
      {{2020, 9, 30}, "30 сентября 2020 года", "тридцатое сентября две тысячи двадцатого года"},
      {{1900, 10, 10}, "10 октября 1900 года", "десятое октября тысяча девятисотого года"},
      {{2100, 11, 11}, "11 ноября 2100 года", "одиннадцатое ноября две тысячи сотого года"},
      {{1980, 12, 20}, "20 декабря 1980 года",
       "двадцатое декабря тысяча девятьсот восьмидесятого года"},
      // a year the words do not reach keeps its digits
      {{10025, 5, 5}, "5 мая 10025 года", "пятое мая 10025 года"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1251ToUtf8(DateInWords(c.date)), c.inWords);
    EXPECT_EQ(Cp1251ToUtf8(DateSpelledOut(c.date)), c.spelledOut);
  }
}

TEST(Calendar, AddDaysAcrossMonthsYearsAndLeapDays) {
  struct Case {
    LocalDateTime from;
    int days;
    LocalDateTime expected;
  };
  const Case cases[] = {
      {{2024, 2, 28, 13, 45}, 1, {2024, 2, 29, 13, 45}},  // the time of day stays
      {{2025, 2, 28}, 1, {2025, 3, 1}},
      {{2024, 2, 29}, 1, {2024, 3, 1}},
      {{2024, 3, 1}, -1, {2024, 2, 29}},
      {{2025, 3, 1}, -1, {2025, 2, 28}},
      {{1900, 3, 1}, -1, {1900, 2, 28}},  // a century is no leap year
      {{2000, 3, 1}, -1, {2000, 2, 29}},  // unless it divides by 400
      {{2024, 12, 31}, 1, {2025, 1, 1}},
      {{2025, 1, 1}, -1, {2024, 12, 31}},
      {{2025, 1, 31}, 1, {2025, 2, 1}},
      {{2025, 4, 30}, 1, {2025, 5, 1}},
      {{2025, 5, 1}, -1, {2025, 4, 30}},
      {{2025, 1, 31}, 30, {2025, 3, 2}},
      {{2024, 1, 31}, 30, {2024, 3, 1}},
      {{2024, 1, 1}, 366, {2025, 1, 1}},
      {{2025, 1, 1}, 365, {2026, 1, 1}},
      {{2025, 5, 5}, kMaxDayOffset, {2125, 4, 11}},
      {{2025, 5, 5}, -kMaxDayOffset, {1925, 5, 30}},
      {{1601, 1, 1}, -kMaxDayOffset, {1501, 1, 26}},  // before the Gregorian reform
  };
  for (const Case& c : cases) {
    const LocalDateTime got = AddDays(c.from, c.days);
    const auto show = [](const LocalDateTime& d) {
      return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
             std::to_string(d.day) + " " + std::to_string(d.hour) + ":" +
             std::to_string(d.minute);
    };
    EXPECT_EQ(show(got), show(c.expected)) << show(c.from) << " " << c.days;
  }
}

// The grammar of the offset on its own; which names take one is the tag
// table's (see the computed tag tests).
TEST(DayOffset, SplitsAWellFormedSignedCountOffTheEnd) {
  struct Case {
    std::string_view name;
    bool splits;
    std::string_view base{};
    int days = 0;
  };
  const Case cases[] = {
      {"ABC+3", true, "ABC", 3},
      {"ABC-3", true, "ABC", -3},
      {"ABC+36500", true, "ABC", 36500},
      {"ABC-36500", true, "ABC", -36500},
      {"ABC+10", true, "ABC", 10},
      {"A+B-1", true, "A+B", -1},
      {"+7", true, "", 7},
      {"ABC", false},
      {"ABC+", false},
      {"ABC-", false},
      {"ABC+0", false},
      {"ABC+00", false},
      {"ABC+07", false},
      {"ABC+36501", false},
      {"ABC+100000", false},
      {"ABC+18446744073709551617", false},
      {"ABC3", false},
      {"ABC+3 ", false},
      {"ABC+ 3", false},
      {"ABC+3x", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const std::optional<DayOffsetName> split = SplitDayOffset(c.name);
    ASSERT_EQ(split.has_value(), c.splits) << c.name;
    if (!split) continue;
    EXPECT_EQ(split->base, c.base) << c.name;
    EXPECT_EQ(split->days, c.days) << c.name;
  }
}

}  // namespace
}  // namespace qs
