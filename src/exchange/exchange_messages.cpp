#include "exchange/exchange_messages.h"

#include "model/cp1251.h"
#include "settings/settings_messages.h"

namespace qs {

// The messages are appended piece by piece: clang 14 crashes on a local
// std::string initialised from an expression that holds a _cp1251 literal.

namespace {

void AppendCount(std::string& out, std::string_view label, std::size_t count) {
  out += "\r\n";
  out += label;
  out += std::to_string(count);
}

}  // namespace

std::string ImportReport(std::string_view path, const MergeCounts& counts, const Unread& unread,
                         SourceUnit unit) {
  const bool lines = unit == SourceUnit::Line;
  std::string text;
  text += "Импорт из файла "_cp1251;
  AppendQuoted(text, path);
  text += ':';
  AppendCount(text, "добавлено записей: "_cp1251, counts.added);
  AppendCount(text, "пропущено повторов: "_cp1251, counts.repeats);
  AppendCount(text, lines ? "не распознано строк: "_cp1251 : "не распознано записей: "_cp1251,
              unread.count);
  if (unread.count > 0) {
    text += " (";
    if (unread.count > 1) text += "первая — "_cp1251;
    text += lines ? "строка "_cp1251 : "запись №"_cp1251;
    text += std::to_string(unread.first);
    text += ')';
  }
  if (counts.withoutAbbreviation > 0) {
    AppendCount(text, "добавлено без сокращения, занятого другой записью: "_cp1251,
                counts.withoutAbbreviation);
  }
  if (counts.unfitAbbreviation > 0) {
    AppendCount(text,
                "добавлено без сокращения, в котором не от 2 до 30 символов или есть пробелы: "_cp1251,
                counts.unfitAbbreviation);
  }
  if (counts.added > 0) {
    text += "\r\n\r\n";
    text += "Записи будут сохранены в файл настроек по кнопке «Сохранить»."_cp1251;
  }
  return text;
}

std::string ImportFailedMessage(std::string_view path, std::string_view reason) {
  std::string text;
  text += FileProblemMessage("Не удалось импортировать записи из файла "_cp1251, path, reason);
  text += " Список записей не изменился."_cp1251;
  return text;
}

std::string ExportReport(std::string_view path, std::size_t entries) {
  std::string text;
  text += "В файл "_cp1251;
  AppendQuoted(text, path);
  text += " экспортировано записей: "_cp1251;
  text += std::to_string(entries);
  text += '.';
  return text;
}

std::string ExportFailedMessage(std::string_view path, std::string_view reason) {
  return FileProblemMessage("Не удалось экспортировать записи в файл "_cp1251, path, reason);
}

}  // namespace qs
