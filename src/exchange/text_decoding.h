// The text of a file brought in from elsewhere: UTF-8 with or without a
// byte order mark, UTF-16 with one (as Notepad's «Юникод», PowerShell 5 and
// a spreadsheet's «Unicode text» write it), or Windows-1251 when the bytes
// are not UTF-8 (as an older spreadsheet or editor under Russian settings
// writes them).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// True when the bytes are well-formed UTF-8: no stray or missing
// continuation bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The file's text in UTF-8, without its byte order mark. None when the
// encoding cannot be told or the bytes break it: UTF-32, UTF-16 without a
// byte order mark (zero bytes all through), UTF-16 cut short or with a lone
// surrogate.
std::optional<std::string> TextOfFile(std::string_view bytes);

// The text's lines without their ends (CR LF, LF or a lone CR).
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace qs
