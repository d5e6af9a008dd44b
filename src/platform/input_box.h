// A small modal box that asks the user for one line of text. Texts are
// UTF-8 both ways, so that whatever the user types reaches the caller whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qs {

class InputBoxPort {
 public:
  virtual ~InputBoxPort() = default;
  // Caption, prompt, one field of at most 255 characters starting with
  // `initial` selected; the typed text, or none when cancelled.
  virtual std::optional<std::string> AskText(std::string_view caption, std::string_view prompt,
                                             std::string_view initial) = 0;
};

}  // namespace qs
