// The text of a file brought in from elsewhere: UTF-8 with or without a
// byte order mark, or Windows-1251 when the bytes are not UTF-8 (as an older
// spreadsheet or editor under Russian settings writes them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qs {

// True when the bytes are well-formed UTF-8: no stray or missing
// continuation bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The file's text in UTF-8, without its byte order mark.
std::string TextOfFile(std::string_view bytes);

// The text's lines without their ends (CR LF, LF or a lone CR).
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace qs
