#include "ui/win32/exchange_buttons.h"

#include "ui/snippet_exchange.h"

namespace qs::win32 {

namespace {

enum ControlId : int { kImport = 1101, kExport };

// In the bottom row, right of «Сохранить»; font 0 is the window's normal one.
constexpr ControlDef kButtons[] = {
    {kImport, L"BUTTON", L"Импорт…", WS_TABSTOP | BS_PUSHBUTTON, 0, {136, 471, 256, 503}, 0},
    {kExport, L"BUTTON", L"Экспорт…", WS_TABSTOP | BS_PUSHBUTTON, 0, {262, 471, 382, 503}, 0},
};

}  // namespace

// The tab order follows the z-order, where new controls come last.
bool ExchangeButtons::Create(HWND window, HINSTANCE instance, HWND previous) {
  if (!CreateControls(window, instance, kButtons)) return false;
  for (const ControlDef& c : kButtons) {
    HWND button = ::GetDlgItem(window, c.id);
    ::SetWindowPos(button, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = button;
  }
  return true;
}

void ExchangeButtons::Place(HWND window, UINT dpi, const ViewFonts& fonts) {
  PlaceControls(window, kButtons, dpi, fonts);
}

bool ExchangeButtons::OnClick(int id) {
  if (id != kImport && id != kExport) return false;
  if (!exchange_) return true;
  if (id == kImport) {
    exchange_->ImportClick();
  } else {
    exchange_->ExportClick();
  }
  return true;
}

}  // namespace qs::win32
