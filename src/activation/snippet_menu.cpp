#include "activation/snippet_menu.h"

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "expansion/stored_text.h"
#include "model/trim.h"

namespace qs {

namespace {

MenuItem EntryItem(const EntryModel& model, std::size_t row) {
  return MenuItem{SnippetItemText(model.Row(row)), static_cast<int>(row), MenuPicture::None, {}};
}

}  // namespace

std::string SnippetItemText(const TextEntry& entry) {
  std::string text = ShownFromStored(entry.shorttext);
  const std::string_view abbreviation = TrimView(entry.abbreviation);
  if (abbreviation.empty()) return text;
  return text + '\t' + ShownFromStored(abbreviation);
}

namespace {

// The entries of one owner (the user, or one shared file) as a menu level:
// its ungrouped entries in row order, then a folder per group.
struct Level {
  std::vector<std::size_t> ungrouped;
  std::unordered_map<std::string_view, std::vector<std::size_t>> rowsByGroup;

  void Add(std::string_view group, std::size_t row) {
    if (group == NoGroupName()) ungrouped.push_back(row);
    // A group may carry the built-in name too; its submenu repeats them.
    rowsByGroup[group].push_back(row);
  }

  void Fill(const EntryModel& model, std::span<const std::string> groups, MenuItem& into) const {
    for (const std::size_t row : ungrouped) into.children.push_back(EntryItem(model, row));
    for (const std::string& group : groups) {
      MenuItem groupItem{ShownFromStored(group), std::nullopt, MenuPicture::Folder, {}};
      if (auto it = rowsByGroup.find(group); it != rowsByGroup.end()) {
        groupItem.children.reserve(it->second.size());
        for (const std::size_t row : it->second) groupItem.children.push_back(EntryItem(model, row));
      }
      into.children.push_back(std::move(groupItem));
    }
  }
};

}  // namespace

MenuItem BuildSnippetMenu(const EntryModel& model, std::span<const SharedMenuSection> shared) {
  MenuItem root;
  // One pass over the rows, so a large list with many groups stays linear.
  Level own;
  std::unordered_map<std::string_view, Level> sharedLevels;
  for (std::size_t i = 0; i < model.RowCount(); ++i) {
    const TextEntry& row = model.Row(i);
    if (!row.group) continue;  // history rows belong to the clipboard submenu only
    if (row.IsShared()) {
      sharedLevels[row.sharedFile].Add(*row.group, i);
    } else {
      own.Add(*row.group, i);
    }
  }
  own.Fill(model, std::span(model.Groups()).subspan(1), root);

  for (const SharedMenuSection& section : shared) {
    MenuItem fileItem{ShownFromStored(section.storedName), std::nullopt, MenuPicture::Folder, {}};
    if (auto it = sharedLevels.find(section.storedName); it != sharedLevels.end()) {
      it->second.Fill(model, section.groups, fileItem);
    } else {
      Level{}.Fill(model, section.groups, fileItem);
    }
    root.children.push_back(std::move(fileItem));
  }
  return root;
}

std::size_t TopLevelEntryItemCount(const EntryModel& model) {
  std::size_t count = model.GroupCount() - 1;
  for (const auto& row : model.Rows()) {
    if (row.group && *row.group == NoGroupName() && !row.IsShared()) ++count;
  }
  return count;
}

void SnippetMenu::Rebuild(const EntryModel& model, std::span<const SharedMenuSection> shared) {
  Replace(BuildSnippetMenu(model, shared));
}

void SnippetMenu::Clear() { Replace(MenuItem{}); }

void SnippetMenu::Replace(MenuItem tree) {
  tree_ = std::move(tree);
  clipboardIndex_.reset();
  ++generation_;
}

void SnippetMenu::AddClipboardSubmenu() {
  tree_.children.push_back(
      MenuItem{std::string("Буфер обмена"), std::nullopt, MenuPicture::Clipboard, {}});
  clipboardIndex_ = tree_.children.size() - 1;
  ++generation_;
}

void SnippetMenu::AddHistoryItem(std::string_view storedCaption, int tag) {
  tree_.children.at(clipboardIndex_.value())
      .children.push_back(MenuItem{ShownFromStored(storedCaption), tag, MenuPicture::None, {}});
  ++generation_;
}

std::size_t SnippetMenu::HistoryItemCount() const {
  return clipboardIndex_ ? tree_.children[*clipboardIndex_].children.size() : 0;
}

}  // namespace qs
