#include "expansion/computed_tags.h"

#include <gtest/gtest.h>

#include <fstream>

#include "expansion/expansion_run.h"
#include "fakes/fake_platform.h"
#include "model/cp1251.h"
#include "fakes/typing_log.h"

namespace qs {
namespace {

using namespace test;

// What a run of `text` types, as UTF-8 for readable failures.
std::string Typed(std::string_view text, FakeClipboard& clipboard, FakeClock& clock,
                  EventLog& log) {
  FakeInput input(log);
  EXPECT_EQ(RunExpansion(text, kTarget, input, clipboard, clock), RunOutcome::Completed);
  return Cp1251ToUtf8(TypedText(log));
}

TEST(DateTimeTags, FormatTheClockInTheTagsOrder) {
  struct Case {
    LocalDateTime now;
    std::string separator;
    std::string_view tag;
    std::string expected;
  };
  const LocalDateTime march{2024, 3, 5, 9, 7};
  const LocalDateTime december{2024, 12, 1, 14, 30};
  const Case cases[] = {
      {march, ":", "ДД.ММ.ГГГГ"_cp1251, "05.03.2024"},
      {march, ":", "ММ.ДД.ГГГГ"_cp1251, "03.05.2024"},
      {march, ":", "ГГГГ.ДД.ММ"_cp1251, "2024.05.03"},
      {march, ":", "ГГГГ.ММ.ДД"_cp1251, "2024.03.05"},
      {march, ":", "ЧЧ:ММ"_cp1251, "09:07"},
      {december, ":", "ДД.ММ.ГГГГ"_cp1251, "01.12.2024"},
      {december, ":", "ММ.ДД.ГГГГ"_cp1251, "12.01.2024"},
      {december, ":", "ГГГГ.ДД.ММ"_cp1251, "2024.01.12"},
      {december, ":", "ГГГГ.ММ.ДД"_cp1251, "2024.12.01"},
      {{2024, 1, 1, 0, 5}, ":", "ЧЧ:ММ"_cp1251, "00:05"},
      {{2024, 1, 1, 23, 59}, ":", "ЧЧ:ММ"_cp1251, "23:59"},
      {{2024, 1, 1, 23, 59}, ".", "ЧЧ:ММ"_cp1251, "23.59"},
      {{2024, 1, 1, 7, 0}, " h ", "ЧЧ:ММ"_cp1251, "07 h 00"},
      {december, ".", "ДД.ММ.ГГГГ"_cp1251, "01.12.2024"},  // dates keep their full stops
      {{987, 1, 2, 0, 0}, ":", "ГГГГ.ММ.ДД"_cp1251, "0987.01.02"},
  };
  for (const Case& c : cases) {
    EventLog log;
    FakeClipboard clipboard(log);
    FakeClock clock;
    clock.now = c.now;
    clock.separator = c.separator;
    EXPECT_EQ(Typed("[" + std::string(c.tag) + "]", clipboard, clock, log), c.expected)
        << Cp1251ToUtf8(c.tag) << " " << c.expected;
  }
}

TEST(DateTimeTags, OtherNamesGiveNothing) {
  EXPECT_EQ(DateTimeText("ЧЧ:ММ:СС"_cp1251, {}, ":"), "");
  EXPECT_EQ(DateTimeText("дд.мм.гггг"_cp1251, {}, ":"), "");
}

// The date in words, and every date tag moved by whole calendar days.
TEST(DateTimeTags, DatesInWordsAndDayOffsets) {
  struct Case {
    LocalDateTime now;
    std::string_view text;  // UTF-8
    std::string expected;
  };
  const LocalDateTime may5{2025, 5, 5, 9, 7};
  const Case cases[] = {
      {may5, "[Дата словами]", "5 мая 2025 года"},
      {may5, "[Дата прописью]", "пятое мая две тысячи двадцать пятого года"},
      {may5, "[ДД.ММ.ГГГГ+3]", "08.05.2025"},
      {may5, "[ММ.ДД.ГГГГ-5]", "04.30.2025"},
      {may5, "[ГГГГ.ДД.ММ+30]", "2025.04.06"},
      {may5, "[ГГГГ.ММ.ДД-1]", "2025.05.04"},
      {may5, "[Дата словами-1]", "4 мая 2025 года"},
      {may5, "[Дата прописью+27]", "первое июня две тысячи двадцать пятого года"},
      {may5, "[ДД.ММ.ГГГГ+36500]", "11.04.2125"},  // 24 leap days in that century
      {may5, "[ДД.ММ.ГГГГ-36500]", "30.05.1925"},  // 25 in this one
      // month and year ends, 29 February
      {{2024, 2, 28}, "[ДД.ММ.ГГГГ+1]", "29.02.2024"},
      {{2025, 2, 28}, "[ДД.ММ.ГГГГ+1]", "01.03.2025"},
      {{2024, 3, 1}, "[ДД.ММ.ГГГГ-1]", "29.02.2024"},
      {{2025, 3, 1}, "[ДД.ММ.ГГГГ-1]", "28.02.2025"},
      {{2024, 12, 31}, "[ДД.ММ.ГГГГ+1]", "01.01.2025"},
      {{2025, 1, 1}, "[Дата словами-1]", "31 декабря 2024 года"},
      {{2024, 2, 29}, "[Дата прописью+366]", "первое марта две тысячи двадцать пятого года"},
      {{2000, 2, 28}, "[ДД.ММ.ГГГГ+1]", "29.02.2000"},  // divisible by 400
      {{2100, 2, 28}, "[ДД.ММ.ГГГГ+1]", "01.03.2100"},  // by 100 only
      {{1999, 12, 31}, "[Дата прописью+1]", "первое января двухтысячного года"},
      // the time is not moved; several tags in one text
      {{2024, 12, 31, 23, 59}, "[ДД.ММ.ГГГГ] [ДД.ММ.ГГГГ+1] [ЧЧ:ММ]",
       "31.12.2024 01.01.2025 23:59"},
  };
  for (const Case& c : cases) {
    EventLog log;
    FakeClipboard clipboard(log);
    FakeClock clock;
    clock.now = c.now;
    EXPECT_EQ(Typed(Utf8ToCp1251(c.text), clipboard, clock, log), c.expected) << c.text;
  }
}

// A name that is not exactly a date tag and a well-formed offset is no tag:
// it is typed back as written, as an older version types the new tags.
TEST(DateTimeTags, MalformedOffsetsAndOtherNamesAreTypedBack) {
  const std::string_view names[] = {
      "ДД.ММ.ГГГГ+",        "ДД.ММ.ГГГГ-",         "ДД.ММ.ГГГГ+0",
      "ДД.ММ.ГГГГ-0",       "ДД.ММ.ГГГГ+03",       "ДД.ММ.ГГГГ+36501",
      "ДД.ММ.ГГГГ-36501",   "ДД.ММ.ГГГГ+99999999999999999999",
      "ДД.ММ.ГГГГ +3",      "ДД.ММ.ГГГГ+ 3",       "ДД.ММ.ГГГГ+3 ",
      "ДД.ММ.ГГГГ++3",      "ДД.ММ.ГГГГ+-3",       "ДД.ММ.ГГГГ+3+4",
      "ДД.ММ.ГГГГ+3д",      "ДД.ММ.ГГГГ3",         "ДД.ММ.ГГГГ*3",
      "ЧЧ:ММ+1",            "ЧЧ:ММ-1",             "Ч. из буфера+1",
      "Ч. из буфера текстом-1", "Сумма из буфера прописью+1", "TAB+1",
      "дата словами",       "Дата Словами",        "Дата  словами",
      "Дата словами ",      "Датасловами",         "дата прописью+1",
      "+3",                 "-3",                  "Дата",
  };
  for (const std::string_view name : names) {
    EventLog log;
    FakeClipboard clipboard(log);
    FakeClock clock;
    const std::string text = "a[" + std::string(name) + "]b";
    EXPECT_EQ(Typed(Utf8ToCp1251(text), clipboard, clock, log), text);
    EXPECT_EQ(DateTimeText(Utf8ToCp1251(name), clock.now, ":"), "") << name;
  }
}

// The code tags share the sign: U+2713 must stay a character, not the tag
// "U" with an offset.
TEST(DateTimeTags, CharacterCodesAreNoDayOffsets) {
  Typing t;
  EXPECT_EQ(t.Run("[U+2713][ДД.ММ.ГГГГ+1]"_cp1251), RunOutcome::Completed);
  EXPECT_EQ(t.log, Join({Units(u"\u2713"), Chars("06.03.2024")}));
}

TEST(ExtractFirstNumber, TakesTheFirstRunOfDigits) {
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  const Case cases[] = {
      {"-42", "42"},
      {"3,14", "3"},
      {"1 000", "1"},
      {"x12y34", "12"},
      {"0042", "0042"},
      {"\xB2\xB3" "7", "7"},  // Windows-1251 letters are not digits
      {"abc", "В БУФЕРЕ ОБМЕНА НЕТ ЧИСЕЛ!"_cp1251},
      {"", "В БУФЕРЕ ОБМЕНА НЕТ ЧИСЕЛ!"_cp1251},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFirstNumber(c.text), c.expected) << c.text;
  }
}

TEST(ClipboardTags, TypeTheFirstNumberAsDigitsAndAsWords) {
  struct Case {
    std::optional<std::string> clipboard;  // none: no text on the clipboard
    std::string digits;                    // what "Ч. из буфера" types
    std::string words;                     // what "Ч. из буфера текстом" types
  };
  const std::string noNumber = "В БУФЕРЕ ОБМЕНА НЕТ ЧИСЕЛ!";
  const std::string noText = "БУФЕР ОБМЕНА НЕ СОДЕРЖИТ ТЕКСТ!";
  const std::string tooLong = "Извините, но программа понимает только числа до 15 знаков";
  const Case cases[] = {
      {"Итого: 1 234,56", "1", "один"},
      {"-42", "42", "сорок два"},
      {"0042", "0042", "сорок два"},
      {"0", "0", ""},
      {"abc", noNumber, noNumber},
      {"", noNumber, noNumber},
      {"   ", noNumber, noNumber},
      {std::nullopt, noText, noText},
      {"123456789012345", "123456789012345",
       "сто двадцать три триллиона четыреста пятьдесят шесть миллиардов семьсот восемьдесят "
       "девять миллионов двенадцать тысяч триста сорок пять"},
      {"1234567890123456", "1234567890123456", tooLong},
      {"0000000000000001", "0000000000000001", tooLong},
      {"000000000000001", "000000000000001", "один"},
      // Characters outside Windows-1251 are read as '?', never as the
      // digits of their [U+XXXX] tags.
      {"😀 ✓ 7", "7", "семь"},
      {"😀", noNumber, noNumber},
  };
  for (const Case& c : cases) {
    EventLog log;
    FakeClipboard clipboard(log);
    FakeClock clock;
    if (c.clipboard) clipboard.SetText(*c.clipboard);
    EXPECT_EQ(Typed("[Ч. из буфера]|[Ч. из буфера текстом]"_cp1251, clipboard, clock, log),
              c.digits + "|" + c.words)
        << c.clipboard.value_or("(no text)");
  }
}

// The amount reader and the words with their endings, through the tag.
TEST(ClipboardTags, TypeTheFirstAmountInWords) {
  struct Case {
    std::optional<std::string> clipboard;  // none: no text on the clipboard
    std::string expected;
  };
  const std::string tooLong = "Извините, но программа понимает только числа до 15 знаков";
  const Case cases[] = {
      // separators of the thousands, decimals, a minus sign
      {"Итого: 1 234,56 руб.", "Одна тысяча двести тридцать четыре рубля 56 копеек"},
      {"1\u00a0234\u00a0567.89", "Один миллион двести тридцать четыре тысячи пятьсот шестьдесят "
                                 "семь рублей 89 копеек"},
      {"99.5", "Девяносто девять рублей 50 копеек"},
      {"12", "Двенадцать рублей 00 копеек"},
      {"12, 34", "Двенадцать рублей 00 копеек"},  // a comma without digits ends the amount
      {"-21,01", "Двадцать один рубль 01 копейка"},
      {"0,5", "Ноль рублей 50 копеек"},
      {"0042,5", "Сорок два рубля 50 копеек"},
      {"1 23,45", "Один рубль 00 копеек"},        // a group has exactly three digits
      {"1 2345,6", "Один рубль 00 копеек"},
      {"1  234", "Один рубль 00 копеек"},         // one space only
      {"1 234 56", "Одна тысяча двести тридцать четыре рубля 00 копеек"},
      {"1234 567,8", "Один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь "
                     "рублей 80 копеек"},
      {"№ 5 от 1 июня", "Пять рублей 00 копеек"},  // only the first number counts
      {"✓ Итого 😀 12,50", "Двенадцать рублей 50 копеек"},  // not the tags' digits
      // every ending class, for rubles and for kopecks
      {"1,21", "Один рубль 21 копейка"},
      {"2,02", "Два рубля 02 копейки"},
      {"3,33", "Три рубля 33 копейки"},
      {"4,44", "Четыре рубля 44 копейки"},
      {"5,05", "Пять рублей 05 копеек"},
      {"10,10", "Десять рублей 10 копеек"},
      {"11,11", "Одиннадцать рублей 11 копеек"},
      {"12,12", "Двенадцать рублей 12 копеек"},
      {"14,14", "Четырнадцать рублей 14 копеек"},
      {"19,19", "Девятнадцать рублей 19 копеек"},
      {"20,20", "Двадцать рублей 20 копеек"},
      {"111,00", "Сто одиннадцать рублей 00 копеек"},
      {"112,92", "Сто двенадцать рублей 92 копейки"},
      {"1001,01", "Одна тысяча один рубль 01 копейка"},
      {"2000", "Две тысячи рублей 00 копеек"},
      {"1 000 000", "Один миллион рублей 00 копеек"},
      // 15 digits, 16, and the messages
      {"999 999 999 999 999,99",
       "Девятьсот девяносто девять триллионов девятьсот девяносто девять миллиардов девятьсот "
       "девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять "
       "рублей 99 копеек"},
      {"000000000000001", "Один рубль 00 копеек"},
      {"1 234 567 890 123 456", tooLong},
      {"0000000000000001,5", tooLong},
      {"1,234", "В БУФЕРЕ ОБМЕНА НЕТ СУММЫ!"},
      {"Итого: 1 234.567", "В БУФЕРЕ ОБМЕНА НЕТ СУММЫ!"},
      {"без суммы", "В БУФЕРЕ ОБМЕНА НЕТ ЧИСЕЛ!"},
      {"", "В БУФЕРЕ ОБМЕНА НЕТ ЧИСЕЛ!"},
      {std::nullopt, "БУФЕР ОБМЕНА НЕ СОДЕРЖИТ ТЕКСТ!"},
  };
  for (const Case& c : cases) {
    EventLog log;
    FakeClipboard clipboard(log);
    FakeClock clock;
    if (c.clipboard) clipboard.SetText(*c.clipboard);
    EXPECT_EQ(Typed("[Сумма из буфера прописью]"_cp1251, clipboard, clock, log), c.expected)
        << c.clipboard.value_or("(no text)");
  }
}

// Words and endings from an independent writer, for amounts written in the
// ways a clipboard holds them (see scripts/gen_amount_words_fixture.py).
TEST(ClipboardTags, AmountInWordsAgreesWithTheFixture) {
  std::ifstream in(QS_FIXTURES_DIR "/amount_words.tsv");
  ASSERT_TRUE(in) << "tests/fixtures/amount_words.tsv";
  std::size_t rows = 0;
  std::size_t mismatches = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string text = line.substr(0, tab);
    const std::string expected = line.substr(tab + 1);
    ++rows;
    const std::string words =
        ClipboardAmountInWordsText({ClipboardText::Status::Ok, Utf8ToCp1251(text)});
    if (words != Utf8ToCp1251(expected) && ++mismatches <= 10) {
      ADD_FAILURE() << text << ": " << Cp1251ToUtf8(words) << " != " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0u);
  EXPECT_GE(rows, 1000u);  // the whole file was read
}

}  // namespace
}  // namespace qs
