#include "ui/snippet_exchange.h"

#include <array>
#include <string>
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

template <std::size_t N>
const Kind& KindOf(const ChosenFile& file, const std::array<Kind, N>& kinds) {
  return kinds[file.kind < N ? file.kind : 0];
}

// A file read: the extension decides when it names a format; otherwise the
// kind chosen in the dialog does.
ExchangeFormat ImportFormatOf(const ChosenFile& file) {
  if (const auto format = FormatOfPath(file.path)) return *format;
  return KindOf(file, kImportKinds).format;
}

struct ExportTarget {
  std::string path;
  ExchangeFormat format;
};

// A name that ends in a format written here is written in that format. Any
// other is written in the kind chosen in the dialog, whose extension it
// gets: in place of .ahk, a format only read here, and after any other.
ExportTarget ExportTargetOf(const ChosenFile& file) {
  const auto named = FormatOfPath(file.path);
  if (named == ExchangeFormat::Csv || named == ExchangeFormat::Json) return {file.path, *named};
  const Kind& kind = KindOf(file, kExportKinds);
  const std::string_view extension = kind.shown.patterns.substr(1);  // "*.csv" gives ".csv"
  std::string path = file.path;
  if (named) path.erase(path.rfind('.'));
  path += extension;
  return {std::move(path), kind.format};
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
  const ImportRead read = ReadImportFile(ImportFormatOf(*chosen), contents.bytes);
  if (!read.ok) {
    dialogs_.ShowError(ImportFailedMessage(chosen->path, read.error));
    return;
  }
  const MergeCounts counts = MergeImport(model_, read.file.list);
  if (counts.added > 0 && showEntries_) showEntries_();
  dialogs_.ShowMessage(ImportReport(chosen->path, counts, read.file));
}

void SnippetExchange::ExportClick() {
  const auto chosen =
      fileDialogs_.ChooseFileToSave("Экспорт записей", Shown(kExportKinds), "Quipstream");
  if (!chosen) return;
  const auto [path, format] = ExportTargetOf(*chosen);
  // The dialog asked about the name it gave, not this one.
  if (path != chosen->path && files_.Exists(path) &&
      !dialogs_.Confirm(ReplaceExportQuestion(path), "Quipstream")) {
    return;
  }
  const ExchangeList list = ShownList(model_);
  const FileResult written = files_.ReplaceAtomically(path, WriteExportFile(format, list));
  if (!written.ok) {
    dialogs_.ShowError(ExportFailedMessage(path, written.error));
    return;
  }
  dialogs_.ShowMessage(ExportReport(path, list.entries.size()));
}

}  // namespace qs
