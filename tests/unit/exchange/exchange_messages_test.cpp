#include "exchange/exchange_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "model/cp1251.h"

namespace qs {
namespace {

// The counts of an import as the message gives them.
TEST(ImportReport, GivesTheCountsAndTheFirstLineNotUnderstood) {
  struct Case {
    MergeCounts counts;
    Unread unread;
    SourceUnit unit;
    std::string expected;  // after the first line
    std::size_t droppedControls = 0;
  };
  const Case cases[] = {
      {{3, 0, 0}, {}, SourceUnit::Line,
       "добавлено записей: 3\r\nпропущено повторов: 0\r\nне распознано строк: 0\r\n\r\n"
       "Записи будут сохранены в файл настроек по кнопке «Сохранить»."},
      {{0, 2, 0}, {3, 7}, SourceUnit::Line,
       "добавлено записей: 0\r\nпропущено повторов: 2\r\nне распознано строк: 3 (первая — строка 7)"},
      {{1, 0, 0}, {1, 4}, SourceUnit::Record,
       "добавлено записей: 1\r\nпропущено повторов: 0\r\nне распознано записей: 1 (запись №4)"
       "\r\n\r\nЗаписи будут сохранены в файл настроек по кнопке «Сохранить»."},
      {{2, 1, 2}, {}, SourceUnit::Record,
       "добавлено записей: 2\r\nпропущено повторов: 1\r\nне распознано записей: 0\r\n"
       "добавлено без сокращения, занятого другой записью: 2\r\n\r\n"
       "Записи будут сохранены в файл настроек по кнопке «Сохранить»."},
      {{3, 0, 1, 2}, {}, SourceUnit::Line,
       "добавлено записей: 3\r\nпропущено повторов: 0\r\nне распознано строк: 0\r\n"
       "добавлено без сокращения, занятого другой записью: 1\r\n"
       "добавлено без сокращения, в котором не от 2 до 30 символов или есть пробелы: 2\r\n\r\n"
       "Записи будут сохранены в файл настроек по кнопке «Сохранить»."},
      {{1, 0, 0}, {}, SourceUnit::Line,
       "добавлено записей: 1\r\nпропущено повторов: 0\r\nне распознано строк: 0\r\n"
       "удалено управляющих символов (NUL, Backspace и подобных): 4\r\n\r\n"
       "Записи будут сохранены в файл настроек по кнопке «Сохранить».",
       4},
  };
  for (const Case& c : cases) {
    ImportedFile file;
    file.unread = c.unread;
    file.unit = c.unit;
    file.droppedControls = c.droppedControls;
    EXPECT_EQ(Cp1251ToUtf8(ImportReport("D:\\Файлы\\a.csv", c.counts, file)),
              "Импорт из файла «D:\\Файлы\\a.csv»:\r\n" + c.expected);
  }
}

TEST(ImportFailedMessage, SaysWhereTheFileWasLeftOpen) {
  EXPECT_EQ(Cp1251ToUtf8(ImportFailedMessage("a.csv", UnclosedQuoteReason(12))),
            "Не удалось импортировать записи из файла «a.csv»: кавычка, открытая в строке 12, "
            "не закрыта до конца файла, и остаток файла после неё не прочитан. "
            "Список записей не изменился.");
  EXPECT_EQ(Cp1251ToUtf8(UnclosedSectionReason(3)),
            "секция продолжения «(», открытая в строке 3, не закрыта до конца файла, и остаток "
            "файла после неё не прочитан");
}

}  // namespace
}  // namespace qs
