#include "ui/group_manager.h"

#include <algorithm>

#include "expansion/stored_text.h"
#include "model/cp1251.h"
#include "model/trim.h"
#include "platform/key_codes.h"
#include "ui/preselect_group.h"

namespace qs {

GroupManager::GroupManager(EntryModel& model, GroupManagerView& view, GroupBox& editorGroups,
                           DialogPort& dialogs, InputBoxPort& inputBox,
                           const ListSelection& settingsList)
    : model_(model),
      view_(view),
      editorGroups_(editorGroups),
      dialogs_(dialogs),
      inputBox_(inputBox),
      settingsList_(settingsList) {}

void GroupManager::ShowModal() { view_.ShowModal(); }

// Grid row r shows group line r + 1; an empty grid still has one empty row.
void GroupManager::FillGrid() {
  view_.ClearCells();
  view_.SetRowCount(std::max<std::size_t>(model_.GroupCount(), 2) - 1);
  for (std::size_t b = 1; b < model_.GroupCount(); ++b) {
    view_.SetCell(b - 1, ShownFromStored(model_.Group(b)));
  }
}

// The editor's group box is left alone here: it still holds what the editor
// put in when it was shown.
void GroupManager::FormShow() { FillGrid(); }

void GroupManager::Refill() {
  editorGroups_.ClearGroupItems();
  for (const auto& group : model_.Groups()) editorGroups_.AddGroupItem(ShownFromStored(group));
  FillGrid();
}

std::string GroupManager::SelectedGroup() const {
  const std::size_t line = view_.SelectedRow() + 1;
  return line < model_.GroupCount() ? model_.Group(line) : std::string();
}

// The name is kept as typed, untrimmed, in its stored form, and compared
// as the user sees it with the listed groups only: "Без группы" is not listed, so a user
// group of that name is accepted.
std::optional<std::string> GroupManager::AskName(std::string_view caption,
                                                 std::string_view initial) {
  const auto typed =
      inputBox_.AskText(Cp1251ToUtf8(caption), "Название группы", ShownFromStored(initial));
  if (!typed) return std::nullopt;
  std::string name = StoredFromUtf8(*typed);
  if (TrimView(name).empty()) {
    dialogs_.ShowMessage("Не введено название группы!"_cp1251);
    return std::nullopt;
  }
  const auto& groups = model_.Groups();
  if (std::any_of(groups.begin() + 1, groups.end(),
                  [&](const std::string& group) { return SameShown(group, name); })) {
    dialogs_.ShowMessage("Такая группа уже существует!"_cp1251);
    return std::nullopt;
  }
  return name;
}

void GroupManager::Add_type_buttonClick() {
  const auto name = AskName("Добавление группы"_cp1251, "");
  if (!name) return;
  model_.AppendGroup(*name);
  Refill();
  SelectGroupItem(editorGroups_, ShownFromStored(*name));
}

// Confirming the unchanged name is refused as a duplicate: the selected row
// is compared too.
void GroupManager::Edit_type_buttonClick() {
  const std::string old = SelectedGroup();
  const auto boxSelection = editorGroups_.SelectedGroupIndex();
  const std::string wasSelected = boxSelection ? editorGroups_.GroupItem(*boxSelection) : "";
  const auto name = AskName("Изменение группы"_cp1251, old);
  if (!name) return;
  model_.RenameGroup(old, *name);
  Refill();
  if (!boxSelection) return;
  SelectGroupItem(editorGroups_,
                  wasSelected == ShownFromStored(old) ? ShownFromStored(*name) : wasSelected);
}

void GroupManager::Delete_type_buttonClick() {
  const std::string name = SelectedGroup();
  const std::string question =
      std::string("Вы действительно хотите удалить группу\r\n"_cp1251) + name + "?";
  if (!dialogs_.Confirm(question, "Подтверждение удаления"_cp1251)) return;
  model_.DeleteGroup(name);
  Refill();
  PreselectGroup(editorGroups_, model_, settingsList_);
}

bool GroupManager::typeuslug_tableKeyDown(unsigned key) {
  if (key == kVkReturn) {
    Edit_type_buttonClick();
    return true;
  }
  if (key == kVkDelete) {
    Delete_type_buttonClick();
    return true;
  }
  return false;
}

bool GroupManager::FormKeyDown(unsigned key) {
  if (key != kVkInsert) return false;
  Add_type_buttonClick();
  return true;
}

bool GroupManager::FormKeyPress(char32_t key) {
  if (key != kCharEscape) return false;
  view_.Close();
  return true;
}

void GroupManager::AdvGlassButton1Click() { view_.Close(); }

}  // namespace qs
