// The data the whole program shares: entry list (entries and clipboard
// history rows), group list and options.
// The windows show it; they do not own it. All texts are Windows-1251.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// One row of the entry list. A clipboard history row has no group at all,
// which is what tells it from an entry. An entry of the shared library
// names the library's file it comes from; it is shown and typed like the
// user's own but never edited or written to Settings.xml.
struct TextEntry {
  std::string shorttext;             // menu text
  std::string longtext;              // inserted text, may hold CR LF and tags
  std::optional<std::string> group;  // group name; none for a history row
  std::string abbreviation;          // typed in any program to expand the entry; may be empty
  std::string sharedFile;            // the library file's name (stored form); empty for the user's own

  bool IsHistoryRow() const { return !group.has_value(); }
  bool IsShared() const { return !sharedFile.empty(); }
  // The user's own entry: what Settings.xml and an export hold.
  bool IsOwnEntry() const { return !IsHistoryRow() && !IsShared(); }
  friend bool operator==(const TextEntry&, const TextEntry&) = default;
};

struct Options {
  std::uint16_t hotkey = 0;      // shortcut value: vk | 0x2000 Shift | 0x4000 Ctrl | 0x8000 Alt
  bool autostart = false;        // "Запуск программы при загрузке Windows"
  bool monitorClipboard = false; // "Отслеживать системный буфер обмена"
  // Programs (executable names separated by ";") that are typed into by
  // keyboard emulation rather than posted characters; may be empty.
  std::string emulateIn;
  // Programs (executable names separated by ";", as emulateIn) that get
  // the text pasted through the clipboard; may be empty.
  std::string pasteIn;
  // The folder whose *.json files are the shared library (a local path or
  // a UNC path); empty for none.
  std::string sharedFolder;
  std::uint16_t searchHotkey = 0;  // the search window's shortcut value, 0 for none
  // Programs (executable names separated by ";", as emulateIn) where no
  // abbreviation expands; may be empty.
  std::string noAbbreviationsIn;
  friend bool operator==(const Options&, const Options&) = default;
};

class EntryModel {
 public:
  EntryModel();

  // Entry list.
  std::size_t RowCount() const { return rows_.size(); }
  const TextEntry& Row(std::size_t i) const { return rows_.at(i); }
  const std::vector<TextEntry>& Rows() const { return rows_; }
  void ClearEntries() { rows_.clear(); }
  // A new entry of the user's goes after the last of their own, before the
  // shared entries, if any.
  void AppendEntry(std::string shorttext, std::string longtext, std::string group,
                   std::string abbreviation = {});
  // The shared library's entries, in place of those held: after the user's
  // own entries, before the history rows.
  void ReplaceSharedEntries(std::vector<TextEntry> shared);
  // Takes the history rows out, oldest first, leaving the entries.
  std::vector<TextEntry> TakeHistoryRows();
  // The position of the first shared row; RowCount() without one.
  std::size_t FirstSharedRow() const;
  void AppendHistoryRow(std::string cutText, std::string wholeText);
  // Replaces the three fields of row i; false when there is no such row.
  bool ReplaceEntry(std::size_t i, std::string shorttext, std::string longtext, std::string group,
                    std::string abbreviation = {});
  bool DeleteEntry(std::size_t i);
  // Swaps two rows; false (and nothing changes) when either index is
  // outside the list or either row is shared.
  bool ExchangeRows(long long i, long long j);
  // Drag and drop placement: a copy of row `from` is inserted at position
  // target + 1 of the current order (at the end when target is -1), then the
  // original row is removed. False when `from` is not a row or is shared;
  // a row dropped among or after the shared ones goes before them.
  bool MoveRowAfter(std::size_t from, long long target);

  // Group list: line 0 is always "Без группы".
  std::size_t GroupCount() const { return groups_.size(); }
  const std::string& Group(std::size_t j) const { return groups_.at(j); }
  const std::vector<std::string>& Groups() const { return groups_; }
  void ResetGroups();
  void AppendGroup(std::string name);
  // Replaces every line from line 1 on that equals oldName.
  void RenameGroup(std::string_view oldName, const std::string& newName);
  // Removes every line from line 1 on that equals name.
  void DeleteGroup(std::string_view name);

  Options& options() { return options_; }
  const Options& options() const { return options_; }

 private:
  std::vector<TextEntry> rows_;
  std::vector<std::string> groups_;
  Options options_;
};

// The built-in group, line 0 of the group list.
std::string_view NoGroupName();

}  // namespace qs
