#include "activation/clipboard_history.h"

#include "expansion/stored_text.h"
#include "model/trim.h"

namespace qs {

bool ClipboardHistory::ReadIfChanged(ClipboardPort& clipboard) {
  const std::uint32_t sequence = clipboard.SequenceNumber();
  if (readSequence_ == sequence) return true;
  ClipboardText read = clipboard.ReadText();
  if (read.status == ClipboardText::Status::Unavailable) return false;  // try again next tick
  readSequence_ = sequence;
  readHasText_ = read.status == ClipboardText::Status::Ok;
  // Password managers mark what they copy; such texts never enter the history.
  readIsPrivate_ = readHasText_ && clipboard.IsPrivate();
  // Kept in stored form, so that picking the item types every character
  // that was copied.
  readText_ = readHasText_ ? Trim(StoredFromUtf8(read.text)) : std::string();
  settled_ = false;
  return true;
}

HistoryTick ClipboardHistory::Tick(ClipboardPort& clipboard, EntryModel& model,
                                  SnippetMenu& snippetMenu) {
  if (!ReadIfChanged(clipboard) || !readHasText_) return {};
  if (settled_ || readIsPrivate_) return {.hadText = true};

  if (readText_ == lastText_) {
    settled_ = true;
    return {.hadText = true};
  }
  if (!snippetMenu.clipboardIndex()) {
    // The first text only creates the submenu; the next tick adds the text.
    snippetMenu.AddClipboardSubmenu();
    return {.hadText = true, .menuChanged = true};
  }
  std::string caption = CutStoredText(readText_, kHistoryCaptionLength);
  snippetMenu.AddHistoryItem(caption, static_cast<int>(model.RowCount()));
  model.AppendHistoryRow(std::move(caption), readText_);
  lastText_ = readText_;
  settled_ = true;
  return {.hadText = true, .menuChanged = true};
}

ClipboardHistory::Kept ClipboardHistory::Keep(const EntryModel& model) const {
  Kept kept{.rows = {}, .lastText = lastText_};
  for (const TextEntry& row : model.Rows()) {
    if (row.IsHistoryRow()) kept.rows.push_back(row);
  }
  return kept;
}

void ClipboardHistory::Restore(const Kept& kept, EntryModel& model, SnippetMenu& snippetMenu) {
  if (kept.rows.empty()) return;
  if (!snippetMenu.clipboardIndex()) snippetMenu.AddClipboardSubmenu();
  for (const TextEntry& row : kept.rows) {
    snippetMenu.AddHistoryItem(row.shorttext, static_cast<int>(model.RowCount()));
    model.AppendHistoryRow(row.shorttext, row.longtext);
  }
  lastText_ = kept.lastText;
  settled_ = false;
}

void ClipboardHistory::ForgetLastText() {
  lastText_.clear();
  settled_ = false;
}

}  // namespace qs
