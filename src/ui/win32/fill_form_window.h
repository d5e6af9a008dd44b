// The form window: a small captioned window near the pointer, a label and
// an input per field (a drop-down list for choices), the «м» and «ж» radio
// buttons under a field that asks the gender, «Вставить» and «Отмена» at
// the bottom. Laid out from its texts as measured at its font and DPI. It
// is shown modally, in its own message loop, and kept hidden between forms;
// each form makes its controls anew.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/handle_types.h"
#include "platform/win32/window_source.h"
#include "ui/fill_form_port.h"
#include "ui/fill_form_view.h"
#include "ui/win32/layout.h"

namespace qs {
class FillForm;
}

namespace qs::win32 {

class FillFormWindow final : public FillFormView {
 public:
  // Creates the window hidden, owned by `owner`; throws std::runtime_error
  // when it cannot.
  FillFormWindow(HINSTANCE instance, HWND owner);
  ~FillFormWindow() override;
  FillFormWindow(const FillFormWindow&) = delete;
  FillFormWindow& operator=(const FillFormWindow&) = delete;

  // The window reports to the logic from now on.
  void Attach(FillForm& logic) { logic_ = &logic; }
  void Detach() { logic_ = nullptr; }
  HWND hwnd() const { return hwnd_.get(); }

  // FillFormView
  void Build(std::string_view title, const std::vector<FormInput>& inputs) override;
  std::string Text(std::size_t input) const override;
  void SetText(std::size_t input, std::string_view utf8) override;
  void SelectChoice(std::size_t input, std::size_t choice) override;
  std::optional<std::size_t> SelectedChoice(std::size_t input) const override;
  void ShowGenderChoice(std::size_t input, bool shown) override;
  std::optional<Gender> ChosenGender(std::size_t input) const override;
  void ChooseGender(std::size_t input, std::optional<Gender> gender) override;
  void FocusInput(std::size_t input) override;
  void FocusGenderChoice(std::size_t input) override;
  void ShowModal(ScreenPoint at) override;
  void Close() override { closed_ = true; }

 private:
  template <typename W>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ApplyDpi(UINT dpi);
  void Focus(HWND control);
  void DestroyControls();
  // Runs a handler of the logic, when there is one.
  template <typename F>
  void ToLogic(F&& handler);

  struct Row {
    HWND label = nullptr;
    HWND input = nullptr;  // an EDIT, or a drop-down list's COMBOBOX
    HWND male = nullptr;   // the radio buttons, when the field asks the gender
    HWND female = nullptr;
    bool list = false;
  };
  const Row& RowAt(std::size_t input) const { return rows_.at(input); }

  HINSTANCE instance_;
  FillForm* logic_ = nullptr;
  std::vector<Row> rows_;
  ViewFonts fonts_;
  FocusKeeper focus_;
  bool closed_ = false;
  bool running_ = false;
  unique_hwnd hwnd_;
};

// The forms the main window opens, in one window made at the first form
// or by Prepare (making it takes a good part of the time to the form shown
// under Wine).
class FillFormWindows final : public FillFormPort {
 public:
  FillFormWindows(HINSTANCE instance, WindowSource owner)
      : instance_(instance), owner_(std::move(owner)) {}
  ~FillFormWindows() override;
  // Makes the window now, owned by the source's window; throws
  // std::runtime_error when it cannot.
  void Prepare();
  std::optional<FieldValues> Ask(std::string_view menuText, const std::vector<FormField>& fields,
                                 ScreenPoint at, FieldMemory& memory) override;

 private:
  HINSTANCE instance_;
  WindowSource owner_;
  std::unique_ptr<FillFormWindow> window_;
};

}  // namespace qs::win32
