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

std::string ImportReport(std::string_view path, const MergeCounts& counts,
                         const ImportedFile& file) {
  const Unread& unread = file.unread;
  const bool lines = file.unit == SourceUnit::Line;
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
  if (file.droppedControls > 0) {
    AppendCount(text, "удалено управляющих символов (NUL, Backspace и подобных): "_cp1251,
                file.droppedControls);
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

std::string UnknownEncodingReason() {
  std::string text;
  text += "не удалось определить кодировку файла: годятся UTF-8, Windows-1251 и UTF-16 с меткой порядка байтов"_cp1251;
  return text;
}

namespace {

std::string UnclosedReason(std::string_view what, std::size_t line) {
  std::string text;
  text += what;
  text += ", открытая в строке "_cp1251;
  text += std::to_string(line);
  text += ", не закрыта до конца файла, и остаток файла после неё не прочитан"_cp1251;
  return text;
}

}  // namespace

std::string UnclosedQuoteReason(std::size_t line) { return UnclosedReason("кавычка"_cp1251, line); }

std::string UnclosedSectionReason(std::size_t line) {
  return UnclosedReason("секция продолжения «(»"_cp1251, line);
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

std::string ReplaceExportQuestion(std::string_view path) {
  std::string text;
  text += "Файл "_cp1251;
  AppendQuoted(text, path);
  text += " уже существует. Заменить его?"_cp1251;
  return text;
}

std::string ExportFailedMessage(std::string_view path, std::string_view reason) {
  return FileProblemMessage("Не удалось экспортировать записи в файл "_cp1251, path, reason);
}

}  // namespace qs
