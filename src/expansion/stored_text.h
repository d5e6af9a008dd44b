// Texts as they are stored and as the user sees them.
//
// Stored texts are Windows-1251 bytes, as Settings.xml has always held them.
// A character that Windows-1251 has no byte for is stored as the tag
// [U+XXXX] (four to six hexadecimal digits), which the typing run types as
// that character. The windows show and accept every character: a stored
// text is shown with those tags turned back into their characters, and
// whatever the user enters is stored with its characters outside
// Windows-1251 turned into tags. A text made of Windows-1251 characters
// alone is stored exactly as before.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// The character a tag name ("U+2713", without brackets) stands for: "U+"
// and 4 to 6 hexadecimal digits naming U+0020..U+10FFFF, surrogates
// excluded. None for any other name, which is then no tag of this kind.
std::optional<char32_t> UnicodeTagValue(std::string_view name);

// "[U+2713]", "[U+1F600]": at least four digits, capital letters.
std::string UnicodeTag(char32_t character);

// UTF-8 as the user typed, pasted or copied it, to its stored form.
// Malformed UTF-8 becomes U+FFFD. A "[" that would otherwise swallow the
// tag of a following character (no "]" between them) is itself stored as
// [U+005B], so the stored text types exactly what was entered.
std::string StoredFromUtf8(std::string_view utf8);

// A stored text as the user sees it, in UTF-8: every [U+XXXX] that the
// typing run would carry out and whose character has no Windows-1251 byte
// becomes that character, and so does a [U+005B] where StoredFromUtf8
// would store a "[" so; everything else is shown as written. Storing what
// is shown gives the same stored text back.
std::string ShownFromStored(std::string_view stored);

// Two stored texts the user sees as the same: «[U+1f600]» written by hand
// and «[U+1F600]» as the program stores 😀.
bool SameShown(std::string_view a, std::string_view b);

// The start of a stored text that shows at most `characters` characters.
// A [U+XXXX] tag is never cut: one shown as its character counts as one.
// A [U+005B] cut off from the character it was stored before becomes "[".
std::string CutStoredText(std::string_view stored, std::size_t characters);

}  // namespace qs
