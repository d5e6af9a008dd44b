#include "ui/abbreviation_check.h"

#include "activation/abbreviation_rules.h"
#include "expansion/stored_text.h"
#include "model/cp1251.h"
#include "model/trim.h"

namespace qs {

namespace {

// The refusal (Windows-1251), or none when the abbreviation may be kept.
std::optional<std::string> AbbreviationRefusal(std::string_view stored, const EntryModel& model,
                                               std::optional<std::size_t> editedRow) {
  if (stored.empty()) return std::nullopt;
  switch (CheckAbbreviation(AbbreviationCharacters(stored))) {
    case AbbreviationFault::SpaceOrControl:
      return std::string("Сокращение не может содержать пробелы и управляющие символы"_cp1251);
    case AbbreviationFault::Length:
      return std::string("Сокращение должно содержать от 2 до 30 символов"_cp1251);
    case AbbreviationFault::None:
      break;
  }
  for (std::size_t i = 0; i < model.RowCount(); ++i) {
    const TextEntry& other = model.Row(i);
    if (i == editedRow || other.IsHistoryRow() || !SameShown(TrimView(other.abbreviation), stored)) {
      continue;
    }
    return std::string("Сокращение «"_cp1251) + std::string(stored) +
           std::string("» уже есть у записи «"_cp1251) + other.shorttext + std::string("»"_cp1251);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> AcceptAbbreviation(std::string_view utf8, const EntryModel& model,
                                              std::optional<std::size_t> editedRow,
                                              DialogPort& dialogs) {
  std::string stored = StoredFromUtf8(TrimView(utf8));
  if (const auto refusal = AbbreviationRefusal(stored, model, editedRow)) {
    dialogs.ShowMessage(*refusal);
    return std::nullopt;
  }
  return stored;
}

}  // namespace qs
