// The clipboard lent to a typing run for one paste: the user's contents
// saved, the text offered to the target alone, the contents put back.
// Lives on the program's main thread: its window, which owns the offer,
// answers the target's request for the text from that thread's messages.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/typing.h"
#include "platform/win32/handle_types.h"

namespace qs::win32 {

class PasteClipboard {
 public:
  PasteClipboard() = default;
  ~PasteClipboard();
  PasteClipboard(const PasteClipboard&) = delete;
  PasteClipboard& operator=(const PasteClipboard&) = delete;

  std::optional<SavedClipboard> Save();
  bool Offer(std::u16string_view text);
  bool Taken();
  // Puts back every saved format it can; false only when the clipboard
  // could not be opened.
  bool Restore(const SavedClipboard& saved);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND Window();
  unique_open_clipboard Open();
  void Render();
  void RenderAll();

  unique_hwnd window_;    // made on first use, on the thread that uses it
  std::wstring offered_;  // the text while the offer stands
  bool offering_ = false;
  bool requested_ = false;  // another program asked for the text
  bool taken_ = false;
};

}  // namespace qs::win32
