// A modal box that asks for one line of text.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/input_box.h"
#include "platform/win32/window_source.h"

namespace qs::win32 {

inline constexpr int kInputBoxEditId = 100;
inline constexpr int kInputBoxPromptId = 101;
inline constexpr int kInputBoxMaxLength = 255;

// OK returns the edited text; Cancel, Esc and the close box return none.
std::optional<std::wstring> RunInputBox(HWND owner, std::wstring_view caption,
                                        std::wstring_view prompt, std::wstring_view initial);

// The input box owned by the window the source names.
class InputBox final : public InputBoxPort {
 public:
  explicit InputBox(WindowSource owner) : owner_(std::move(owner)) {}
  std::optional<std::string> AskText(std::string_view caption, std::string_view prompt,
                                     std::string_view initial) override;

 private:
  WindowSource owner_;
};

}  // namespace qs::win32
