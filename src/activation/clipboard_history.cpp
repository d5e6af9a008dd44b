#include "activation/clipboard_history.h"

#include "expansion/stored_text.h"
#include "model/trim.h"

namespace qs {

bool ClipboardHistory::ReadIfChanged(ClipboardPort& clipboard) {
  const std::uint32_t sequence = clipboard.SequenceNumber();
  if (readSequence_ == sequence) return true;
  // Password managers mark what they copy; such texts never enter the
  // history. The marks come with the text, or a copy landing between two
  // readings could pass a secret off as plain.
  const HistoryClip read = clipboard.ReadForHistory();
  if (read.content.status == ClipboardText::Status::Unavailable) return false;  // next tick
  readSequence_ = sequence;
  readHasText_ = read.content.status == ClipboardText::Status::Ok;
  readIsPrivate_ = readHasText_ && read.isPrivate;
  // Kept in stored form, so that picking the item types every character
  // that was copied.
  readText_ = readHasText_ ? Trim(StoredFromUtf8(read.content.text)) : std::string();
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
