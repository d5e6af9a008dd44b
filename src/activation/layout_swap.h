// A text typed in the wrong keyboard layout: the same keys read in the other
// of the standard US (QWERTY) and Russian (ЙЦУКЕН) layouts.
#pragma once

#include <string>
#include <string_view>

namespace qs {

// Every character of a folded Windows-1251 text that one of the two layouts
// puts on a key becomes the character the other layout puts there: Latin
// letters and the keys ; ' , . [ ] ` (with their shifted : " < > { } ~)
// become Russian letters, Russian letters become those keys. Other bytes
// stay. The result is folded too, so «ghbdtn» gives «привет», «руддщ»
// «hello» and «`krf» «елка».
std::string OtherLayoutText(std::string_view folded);

}  // namespace qs
