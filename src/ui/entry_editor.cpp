#include "ui/entry_editor.h"

#include <optional>

#include "expansion/stored_text.h"
#include "model/cp1251.h"
#include "model/trim.h"
#include "platform/key_codes.h"
#include "ui/abbreviation_check.h"
#include "ui/preselect_group.h"
#include "ui/tag_buttons.h"
#include "ui/word_cut.h"

namespace qs {

EntryEditor::EntryEditor(EntryModel& model, EntryEditorView& view, DialogPort& dialogs,
                         const ListSelection& settingsList, GroupManager& groupManager)
    : model_(model),
      view_(view),
      dialogs_(dialogs),
      settingsList_(settingsList),
      groupManager_(groupManager) {}

void EntryEditor::SetCaptions(std::string_view title) {
  view_.SetTitle(Cp1251ToUtf8(title));
  view_.SetMenuLabel(Cp1251ToUtf8("Текст в меню"_cp1251));
  view_.SetTextLabel(Cp1251ToUtf8("Вставляемый текст"_cp1251));
}

// The fields start empty: the dialog empties them whenever it closes.
void EntryEditor::OpenToAdd() {
  SetCaptions("Добавление записи"_cp1251);
  mode_ = EditorMode::Add;
  view_.ShowModal();
}

void EntryEditor::OpenToEdit(std::size_t row) {
  SetCaptions("Редактирование записи"_cp1251);
  const TextEntry& entry = model_.Row(row);
  view_.SetMenuText(ShownFromStored(TrimView(entry.shorttext)));
  view_.SetAbbreviation(ShownFromStored(TrimView(entry.abbreviation)));
  view_.SetInsertedText(ShownFromStored(TrimView(entry.longtext)));
  editedRow_ = row;
  mode_ = EditorMode::Edit;
  view_.ShowModal();
}

void EntryEditor::FormShow() {
  view_.ClearGroupItems();
  for (const auto& group : model_.Groups()) view_.AddGroupItem(ShownFromStored(group));
  PreselectGroup(view_, model_, settingsList_);
  view_.FocusMenuText();
}

// Refusals leave the dialog open with the fields as they are. The checks
// work on the stored form, as Settings.xml holds it.
void EntryEditor::btn1Click() {
  std::string m = Trim(StoredFromUtf8(view_.MenuText()));
  std::string x = Trim(StoredFromUtf8(view_.InsertedText()));
  if (m.empty()) {
    dialogs_.ShowMessage("Не заполнен текст меню!"_cp1251);
    return;
  }
  if (x.empty()) {
    dialogs_.ShowMessage("Не заполнен вставляемый текст!"_cp1251);
    return;
  }
  std::string group = SelectedGroupName(view_, model_.Groups());
  if (mode_ == EditorMode::Add) {
    for (const auto& row : model_.Rows()) {
      if (SameShown(row.shorttext, m)) {
        dialogs_.ShowMessage("Такой текст меню уже существует!"_cp1251);
        return;
      }
    }
  }
  const std::optional<std::size_t> self =
      mode_ == EditorMode::Edit ? std::optional(editedRow_) : std::nullopt;
  auto abbreviation = AcceptAbbreviation(view_.Abbreviation(), model_, self, dialogs_);
  if (!abbreviation) {
    view_.FocusAbbreviation();
    return;
  }
  if (mode_ == EditorMode::Add) {
    model_.AppendEntry(std::move(m), std::move(x), std::move(group), std::move(*abbreviation));
  } else if (mode_ == EditorMode::Edit) {
    // Replacing an entry may give it another entry's menu text.
    model_.ReplaceEntry(editedRow_, std::move(m), std::move(x), std::move(group),
                        std::move(*abbreviation));
  }
  EmptyFields();
  mode_ = EditorMode::None;
  view_.Close();
}

void EntryEditor::EmptyFields() {
  view_.SetInsertedText("");
  view_.SetAbbreviation("");
  view_.SetMenuText("");
}

void EntryEditor::BitBtn1Click() {
  EmptyFields();
  view_.Close();
}

bool EntryEditor::FormKeyPress(char32_t key) {
  if (key != kCharEscape) return false;
  BitBtn1Click();
  return true;
}

void EntryEditor::FormClose() { EmptyFields(); }

void EntryEditor::SpeedButton1Click(std::size_t tagButton) {
  const auto buttons = TagButtons();
  if (tagButton >= buttons.size()) return;
  const TagButton& button = buttons[tagButton];
  view_.ReplaceInsertedSelection(Cp1251ToUtf8(button.tag()));
  if (button.caretBack != 0) view_.MoveInsertedCaretBack(button.caretBack);
}

void EntryEditor::SpeedButton7Click() { groupManager_.ShowModal(); }

// Both tests run on every key-down. The word cut repeats with the key's
// auto-repeat while Ctrl and Backspace stay down; the 127 that Ctrl+Backspace
// also types becomes a space in mmo2KeyPress.
void EntryEditor::mmo2KeyDown(unsigned key, KeysDown down) {
  if (down.control && key == kVkA) view_.SelectAllInsertedText();
  if (down.control && down.backspace) {
    const std::string text = view_.InsertedText();
    if (text.empty()) return;
    view_.SetInsertedText(WordCut(text));
    view_.PutCaretAtEnd();
  }
}

char32_t EntryEditor::mmo2KeyPress(char32_t typed) const {
  return typed == kCharCtrlBackspace ? U' ' : typed;
}

// Enter itself never gets here (it presses "Сохранить"); Ctrl+M does.
void EntryEditor::RzEdit1KeyPress(char32_t typed) {
  if (typed == kCharReturn) view_.FocusInsertedText();
}

}  // namespace qs
