#include "exchange/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/text_decoding.h"

namespace qs {
namespace {

using Entries = std::vector<ExchangeEntry>;

// The dialects a spreadsheet or a hand writes, each read from the file's
// bytes as the import reads them.
TEST(ReadCsv, ReadsTheDialectsOfSpreadsheets) {
  struct Case {
    const char* what;
    std::string bytes;
    Entries entries;
    Unread unread;
  };
  const Case cases[] = {
      {"semicolons, no header",
       "Привет;Привет, мир\r\nАдрес;ул. Ленина, 1;Дом;адр\r\n",
       {{"Привет", "Привет, мир", "", ""}, {"Адрес", "ул. Ленина, 1", "Дом", "адр"}},
       {}},
      {"commas, English header, LF ends",
       "menu,text,group\nHello,\"Hello, world\",Work\nBye,bye\n",
       {{"Hello", "Hello, world", "Work", ""}, {"Bye", "bye", "", ""}},
       {}},
      {"semicolons win a tie",
       "а,б;в\r\n",
       {{"а,б", "в", "", ""}},
       {}},
      {"a Russian header in any letter case",
       "ТЕКСТ МЕНЮ ; вставляемый текст;ГРУППА;Сокращение\r\nа;б\r\n",
       {{"а", "б", "", ""}},
       {}},
      {"the program's own export: BOM, every column, quotes",
       "\xEF\xBB\xBFТекст в контекстном меню;Вставляемый текст;Группа;Сокращение\r\n"
       "\"Кавычки \"\"тут\"\"\";\"a;b\";;\r\n",
       {{"Кавычки \"тут\"", "a;b", "", ""}},
       {}},
      {"line breaks inside quotes, of every kind",
       "Адрес;\"ул. Ленина,\r\nд. 1\nкв. 2\rвход\"\r\nНомер;5\r\n",
       {{"Адрес", "ул. Ленина,\r\nд. 1\nкв. 2\rвход", "", ""}, {"Номер", "5", "", ""}},
       {}},
      {"Windows-1251 bytes",
       "\xCF\xF0\xE8\xE2\xE5\xF2;\xEC\xE8\xF0\r\n",
       {{"Привет", "мир", "", ""}},
       {}},
      {"text after a closing quote and a quote inside a field stay",
       "\"a\"b;say \"hi\"\r\n",
       {{"ab", "say \"hi\"", "", ""}},
       {}},
      {"empty lines passed over, empty cells past the columns allowed",
       "\r\n\r\nA;1;;;;\r\n\r\n",
       {{"A", "1", "", ""}},
       {}},
      {"a quote inside a first field hides no separator",
       "Экран 5\",Размер пять дюймов\r\nМышь,Мышь беспроводная\r\n",
       {{"Экран 5\"", "Размер пять дюймов", "", ""}, {"Мышь", "Мышь беспроводная", "", ""}},
       {}},
      {"the separator from the first line that has one",
       "\r\nmenu,text\r\nx,y\r\n",
       {{"x", "y", "", ""}},
       {}},
      {"a quoted first field with both separators in it",
       "\"a;b;c\",d\r\n",
       {{"a;b;c", "d", "", ""}},
       {}},
      {"rows of empty cells passed over",
       "a;b;;\r\n;;;\r\n ; ;\r\n\"\";\r\nc;d\r\n",
       {{"a", "b", "", ""}, {"c", "d", "", ""}},
       {}},
      {"a formula's apostrophe taken off, any other kept",
       "'=СУММ(A1);'+7 (495) 123-45-67;'-;'@me\r\n'a;''=1;' =2;'\r\n",
       {{"=СУММ(A1)", "+7 (495) 123-45-67", "-", "@me"}, {"'a", "'=1", "' =2", "'"}},
       {}},
      {"a header further down is an entry",
       "A;1\r\nmenu;text\r\n",
       {{"A", "1", "", ""}, {"menu", "text", "", ""}},
       {}},
  };
  for (const Case& c : cases) {
    const auto text = TextOfFile(c.bytes);
    ASSERT_TRUE(text) << c.what;
    const ImportedFile file = ReadCsv(*text);
    EXPECT_EQ(file.list.entries, c.entries) << c.what;
    EXPECT_EQ(file.unread, c.unread) << c.what;
    EXPECT_EQ(file.unit, SourceUnit::Line) << c.what;
  }
}

// Lines that are not entries are counted by the line their record starts on.
TEST(ReadCsv, CountsRecordsThatAreNoEntriesByTheirFirstLine) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t entries;
    Unread unread;
  };
  const Case cases[] = {
      {"one field", "A;1\r\nonly\r\nB;2\r\n", 2, {1, 2}},
      {"a fifth field with text", "A;1;g;a;extra\r\n", 0, {1, 1}},
      {"no menu text, after a record of two lines", "A;\"x\r\ny\"\r\n;1\r\n \t;1\r\n", 1, {2, 3}},
      {"no text", "A;  \r\n", 0, {1, 1}},
      {"a header with a name out of place", "text;menu\r\nA;1\r\n", 2, {}},
  };
  for (const Case& c : cases) {
    const ImportedFile file = ReadCsv(c.text);
    EXPECT_EQ(file.list.entries.size(), c.entries) << c.what;
    EXPECT_EQ(file.unread, c.unread) << c.what;
  }
}

// A group that holds no entry travels as a row with its name alone; a row
// with an abbreviation but neither menu text nor text is still no entry.
TEST(ReadCsv, TakesGroupRowsAsGroups) {
  const ImportedFile file =
      ReadCsv("Текст в меню;Текст;Группа\r\n;;Пустая;\r\nA;1;Работа\r\n;;X;abbr\r\n");
  EXPECT_EQ(file.list.groups, std::vector<std::string>{"Пустая"});
  EXPECT_EQ(file.list.entries, (Entries{{"A", "1", "Работа", ""}}));
  EXPECT_EQ(file.unread, (Unread{1, 4}));
}

// NUL, backspace and the like would act as keys when typed: they go, and
// are counted; tabs and line breaks stay. An entry left with no menu text is
// no entry.
TEST(ReadCsv, DropsControlCharactersAndCountsThem) {
  constexpr char kText[] = "a\x01\x08;b\0c\td;g\x7F;\x1B\r\n\x02;x\r\n";
  const ImportedFile file = ReadCsv(std::string_view(kText, sizeof kText - 1));
  EXPECT_EQ(file.list.entries, (Entries{{"a", "bc\td", "g", ""}}));
  EXPECT_EQ(file.droppedControls, 6u);
  EXPECT_EQ(file.unread, (Unread{1, 2}));
}

// A quote that never closes would take the rest of the file into one field:
// the reader gives nothing but the line the quote opened on.
TEST(ReadCsv, AQuoteLeftOpenRefusesTheWholeFile) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t openedAt;
  };
  const Case cases[] = {
      {"on a later line", "A;1\r\nB;2\r\nC;\"open\r\nD;4\r\nE;5\r\n", 3},
      {"after a closed field of two lines", "A;\"x\r\ny\";\"open\r\nB;2\r\n", 2},
      {"on the last line", "A;1\n\"", 2},
      {"closed: a doubled quote at the end is a quote", "A;\"a\"\"\"\r\n", 0},
  };
  for (const Case& c : cases) {
    const ImportedFile file = ReadCsv(c.text);
    EXPECT_EQ(file.unclosedAt, c.openedAt) << c.what;
    if (c.openedAt != 0) {
      EXPECT_TRUE(file.list.entries.empty()) << c.what;
      EXPECT_EQ(file.unread, Unread{}) << c.what;
    }
  }
}

}  // namespace
}  // namespace qs
