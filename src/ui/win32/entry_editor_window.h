// The entry editor TNewOp, created hidden at start and shown modally over
// the settings window for every add and edit; it lives for the whole run.
#pragma once

#include <windows.h>

#include <optional>

#include "ui/entry_editor_view.h"
#include "ui/win32/layout.h"
#include "ui/win32/modal_window.h"
#include "ui/win32/tooltip.h"

namespace qs {
class EntryEditor;
}

namespace qs::win32 {

class EntryEditorWindow final : public ModalWindow, public EntryEditorView {
 public:
  // Throws std::runtime_error when the window cannot be created.
  EntryEditorWindow(HINSTANCE instance, HWND owner);

  // The window's events reach the editor's logic from now on.
  void Attach(EntryEditor& logic) { logic_ = &logic; }

  // EntryEditorView
  void SetTitle(std::string_view utf8) override;
  void SetMenuLabel(std::string_view utf8) override;
  void SetTextLabel(std::string_view utf8) override;
  std::string MenuText() const override;
  void SetMenuText(std::string_view utf8) override;
  void FocusMenuText() override;
  std::string Abbreviation() const override;
  void SetAbbreviation(std::string_view utf8) override;
  void FocusAbbreviation() override;
  std::string InsertedText() const override;
  void SetInsertedText(std::string_view utf8) override;
  void SelectAllInsertedText() override;
  void ReplaceInsertedSelection(std::string_view utf8) override;
  void PutCaretAtEnd() override;
  void MoveInsertedCaretBack(std::size_t characters) override;
  void FocusInsertedText() override;
  void ShowModal() override { RunModal(); }
  void Close() override;

  // GroupBox: ComboBox1
  void ClearGroupItems() override;
  void AddGroupItem(std::string_view utf8) override;
  std::size_t GroupItemCount() const override;
  std::string GroupItem(std::size_t index) const override;
  std::optional<std::size_t> SelectedGroupIndex() const override;
  void SelectGroupIndex(std::size_t index) override;

 private:
  void CreateControls(HINSTANCE instance) override;
  void ApplyDpi(UINT dpi) override;
  void PlaceTagButtons(UINT dpi);
  void Widen(int extra, UINT dpi);
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnClick(int id) override;
  bool PreviewKey(const MSG& msg) override;
  // The two text fields are subclassed, so that the logic hears their keys.
  static LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR self);
  LRESULT OnFieldMessage(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
  void OnShown() override;
  HWND Item(int id) const { return ::GetDlgItem(hwnd(), id); }

  EntryEditor* logic_ = nullptr;
  ViewFonts fonts_;
  std::optional<Tooltips> tooltips_;
};

}  // namespace qs::win32
