#include "ui/snippet_exchange.h"

#include <array>
#include <utility>

#include "exchange/exchange_messages.h"
#include "exchange/import_file.h"
#include "exchange/import_merge.h"

namespace qs {

namespace {

struct Kind {
  FileKind shown;
  ExchangeFormat format;
};

constexpr std::array<Kind, 3> kImportKinds{{
    {{"Таблица CSV (*.csv)", "*.csv"}, ExchangeFormat::Csv},
    {{"Записи Quipstream в JSON (*.json)", "*.json"}, ExchangeFormat::Json},
    {{"Автозамены AutoHotkey (*.ahk, *.txt)", "*.ahk;*.txt"}, ExchangeFormat::Hotstrings},
}};

constexpr std::array<Kind, 2> kExportKinds{{
    {{"Таблица CSV (*.csv)", "*.csv"}, ExchangeFormat::Csv},
    {{"Записи Quipstream в JSON (*.json)", "*.json"}, ExchangeFormat::Json},
}};

template <std::size_t N>
std::array<FileKind, N> Shown(const std::array<Kind, N>& kinds) {
  std::array<FileKind, N> shown;
  for (std::size_t i = 0; i < N; ++i) shown[i] = kinds[i].shown;
  return shown;
}

// The extension decides when it names a format; otherwise the kind chosen
// in the dialog does.
template <std::size_t N>
ExchangeFormat FormatOf(const ChosenFile& file, const std::array<Kind, N>& kinds) {
  if (const auto format = FormatOfPath(file.path)) return *format;
  return kinds[file.kind < N ? file.kind : 0].format;
}

}  // namespace

SnippetExchange::SnippetExchange(EntryModel& model, FileDialogPort& fileDialogs, FilePort& files,
                                 DialogPort& dialogs, std::function<void()> showEntries)
    : model_(model),
      fileDialogs_(fileDialogs),
      files_(files),
      dialogs_(dialogs),
      showEntries_(std::move(showEntries)) {}

void SnippetExchange::ImportClick() {
  const auto chosen = fileDialogs_.ChooseFileToOpen("Импорт записей", Shown(kImportKinds));
  if (!chosen) return;
  const FileContents contents = files_.ReadAll(chosen->path);
  if (!contents.ok) {
    dialogs_.ShowError(ImportFailedMessage(chosen->path, contents.error));
    return;
  }
  const ImportRead read = ReadImportFile(FormatOf(*chosen, kImportKinds), contents.bytes);
  if (!read.ok) {
    dialogs_.ShowError(ImportFailedMessage(chosen->path, read.error));
    return;
  }
  const MergeCounts counts = MergeImport(model_, read.file.list);
  if (counts.added > 0 && showEntries_) showEntries_();
  dialogs_.ShowMessage(ImportReport(chosen->path, counts, read.file.unread, read.file.unit));
}

void SnippetExchange::ExportClick() {
  const auto chosen =
      fileDialogs_.ChooseFileToSave("Экспорт записей", Shown(kExportKinds), "Quipstream");
  if (!chosen) return;
  const ExchangeList list = ShownList(model_);
  const FileResult written =
      files_.ReplaceAtomically(chosen->path, WriteExportFile(FormatOf(*chosen, kExportKinds), list));
  if (!written.ok) {
    dialogs_.ShowError(ExportFailedMessage(chosen->path, written.error));
    return;
  }
  dialogs_.ShowMessage(ExportReport(chosen->path, list.entries.size()));
}

}  // namespace qs
