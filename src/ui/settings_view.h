// What the settings window's logic needs from its Win32 window: the entry
// list ListView1, the command buttons and right-click menu items, the
// two hotkey fields, the two check boxes, the fields of programs (typed
// into by keyboard input, pasted into, without abbreviations) and the
// shared folder's. Texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/entry_model.h"
#include "ui/command_states.h"
#include "ui/list_selection.h"

namespace qs {

// One row of ListView1: caption, first, second and third sub-item.
struct ListRow {
  std::string menuText;
  std::string insertedText;
  std::string group;
  std::string abbreviation;
  // A shared library's entry, read-only: the list shows it dimmed, its
  // group column naming the file.
  bool shared = false;
  friend bool operator==(const ListRow&, const ListRow&) = default;
};

// The options the window shows, as its controls hold them.
struct ShownOptions {
  std::uint16_t hotkey = 0;       // HK0, as a shortcut value
  std::uint16_t searchHotkey = 0; // the search window's hotkey field
  bool autostart = false;         // CheckBox1
  bool monitorClipboard = false;  // CheckBox2
  std::string emulateIn;          // «Вводить эмуляцией клавиатуры в программах:»
  std::string noAbbreviationsIn;  // «Не раскрывать сокращения в программах:»
  std::string pasteIn;            // «Вставлять через буфер обмена в программах:»
  std::string sharedFolder;       // «Общая папка с записями:»
  friend bool operator==(const ShownOptions&, const ShownOptions&) = default;
};

class SettingsView : public ListSelection {
 public:
  // Replaces every row of the list. The selection is not kept: the logic
  // selects again whatever it wants selected afterwards.
  virtual void ShowRows(const std::vector<ListRow>& rows) = 0;
  // Selects a row, or clears the selection with none.
  virtual void SelectRow(std::optional<std::size_t> row) = 0;
  // Enables or disables one command: its button (SpeedButton2, 3, 6, 7) and
  // its right-click menu item (N4, N5, N7, N8) together.
  virtual void SetCommandEnabled(RowCommand command, bool enabled) = 0;
  // Suspends and resumes redrawing the list around a batch of changes;
  // EndUpdate redraws.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The hotkey fields, HK0 and the search's, the check boxes CheckBox1,
  // CheckBox2 and the text fields.
  virtual void ShowOptions(const ShownOptions& options) = 0;
  virtual void FocusHotkeyField() = 0;
  virtual void FocusSearchHotkeyField() = 0;
};

}  // namespace qs
