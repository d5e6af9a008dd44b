// «Импорт…» and «Экспорт…», two buttons of the settings window kept apart
// from the rest of its controls: they create and place themselves and hand
// their clicks to the import and export commands.
#pragma once

#include <windows.h>

#include "ui/win32/layout.h"

namespace qs {
class SnippetExchange;
}

namespace qs::win32 {

class ExchangeButtons {
 public:
  // Creates the buttons in `window`, right after `previous` in tab order.
  // False when they could not be created.
  bool Create(HWND window, HINSTANCE instance, HWND previous);
  // Places them for the DPI, in the first of the window's fonts.
  void Place(HWND window, UINT dpi, const ViewFonts& fonts);

  void Attach(SnippetExchange& exchange) { exchange_ = &exchange; }
  void Detach() { exchange_ = nullptr; }

  // A click on one of them: true when the command was theirs.
  bool OnClick(int id);

 private:
  SnippetExchange* exchange_ = nullptr;
};

}  // namespace qs::win32
