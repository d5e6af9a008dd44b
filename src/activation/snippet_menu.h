// The snippet menu that the hotkey opens, built from the entry and group lists.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/entry_model.h"
#include "platform/popup_menu.h"

namespace qs {

// One file of the shared library as its submenu shows it: the file's name
// and its groups in its order, all in stored form.
struct SharedMenuSection {
  std::string storedName;
  std::vector<std::string> groups;
  friend bool operator==(const SharedMenuSection&, const SharedMenuSection&) = default;
};

// Button1Click: the entries of "Без группы" at the top level in row order,
// then one folder item per user group (line order) holding that group's
// entries in row order. Entries of unknown groups and history rows get no
// item. Then one folder item per shared file, holding that file's entries
// the same way: its ungrouped ones, then a folder per group. Items carry
// their row index as tag; captions are the menu texts and group names in
// their shown form.
MenuItem BuildSnippetMenu(const EntryModel& model,
                          std::span<const SharedMenuSection> shared = {});

// An entry's item text as shown (UTF-8): its menu text and, when it has an
// abbreviation, a tab and the abbreviation, which the menu shows
// right-aligned.
std::string SnippetItemText(const TextEntry& entry);

// Number of top-level items the menu built from the user's own entries has
// before any clipboard submenu: ungrouped entries plus user groups.
std::size_t TopLevelEntryItemCount(const EntryModel& model);

// The menu as the program holds it: the tree, the clipboard submenu that
// the clipboard history appends to it, and a generation number that changes
// with every change of the tree, so a renderer may cache.
class SnippetMenu {
 public:
  const MenuItem& tree() const { return tree_; }
  unsigned long long generation() const { return generation_; }
  // Position of the clipboard submenu among the top-level items; none while
  // there is none.
  std::optional<std::size_t> clipboardIndex() const { return clipboardIndex_; }

  // The menu built from the model, without a clipboard submenu.
  void Rebuild(const EntryModel& model, std::span<const SharedMenuSection> shared = {});
  // An empty menu.
  void Clear();
  // Appends the submenu "Буфер обмена" at the end of the top level.
  void AddClipboardSubmenu();
  // Appends a history item to the clipboard submenu, which must exist; its
  // caption is shown from the stored (cut) text.
  void AddHistoryItem(std::string_view storedCaption, int tag);
  // The number of history items, 0 when there is no clipboard submenu.
  std::size_t HistoryItemCount() const;

 private:
  void Replace(MenuItem tree);

  MenuItem tree_;
  unsigned long long generation_ = 0;
  std::optional<std::size_t> clipboardIndex_;
};

}  // namespace qs
