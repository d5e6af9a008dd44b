// Clipboard history: while monitoring is on, every new clipboard text
// becomes an item of the submenu "Буфер обмена" and a history row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "activation/snippet_menu.h"
#include "model/entry_model.h"
#include "platform/clipboard.h"

namespace qs {

// History items show at most this many characters of their text, counted
// as shown: a character stored as a tag counts as one.
inline constexpr std::size_t kHistoryCaptionLength = 30;

// What one tick of the clipboard poll did.
struct HistoryTick {
  // The clipboard held text (the tray hint is then refreshed); false on a
  // tick without text or when the clipboard could not be read, which the
  // poll ignores.
  bool hadText = false;
  bool menuChanged = false;
  friend bool operator==(const HistoryTick&, const HistoryTick&) = default;
};

class ClipboardHistory {
 public:
  HistoryTick Tick(ClipboardPort& clipboard, EntryModel& model, SnippetMenu& snippetMenu);

  // The reload routine forgets the last captured text, so the text then on
  // the clipboard is captured again.
  void ForgetLastText();

  // The history rows of the model, oldest first, and the last captured text:
  // what a reload of a file changed elsewhere hands back to Restore.
  struct Kept {
    std::vector<TextEntry> rows;
    std::string lastText;
  };
  Kept Keep(const EntryModel& model) const;
  // Puts kept rows back after the entries of a freshly loaded model, with
  // their items in a new clipboard submenu; the text still on the clipboard
  // is not captured a second time.
  void Restore(const Kept& kept, EntryModel& model, SnippetMenu& snippetMenu);

  const std::string& lastText() const { return lastText_; }

 private:
  bool ReadIfChanged(ClipboardPort& clipboard);

  std::string lastText_;  // LastClipboardText, trimmed, in stored form

  // What the clipboard held at the last read. A large text is read again
  // only when the clipboard's sequence number moves.
  std::optional<std::uint32_t> readSequence_;
  bool readHasText_ = false;
  bool readIsPrivate_ = false;
  std::string readText_;  // trimmed, in stored form
  bool settled_ = false;  // readText_ has been compared with lastText_ and nothing is due
};

}  // namespace qs
