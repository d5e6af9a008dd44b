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
      {"a header further down is an entry",
       "A;1\r\nmenu;text\r\n",
       {{"A", "1", "", ""}, {"menu", "text", "", ""}},
       {}},
  };
  for (const Case& c : cases) {
    const ImportedFile file = ReadCsv(TextOfFile(c.bytes));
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
      {"a quote left open", "A;1\r\nB;\"open\r\nC;3\r\n", 1, {1, 2}},
      {"a header with a name out of place", "text;menu\r\nA;1\r\n", 2, {}},
  };
  for (const Case& c : cases) {
    const ImportedFile file = ReadCsv(c.text);
    EXPECT_EQ(file.list.entries.size(), c.entries) << c.what;
    EXPECT_EQ(file.unread, c.unread) << c.what;
  }
}

}  // namespace
}  // namespace qs
