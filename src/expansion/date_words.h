// Dates written in Russian words, as a letter or a contract writes them.
#pragma once

#include <string>

#include "platform/clock.h"

namespace qs {

enum class OrdinalCase {
  NeuterNominative,  // the day: «пятое» (число)
  Genitive,          // the year: «двадцать пятого» (года)
};

// An ordinal numeral (Windows-1251, lower case): the last word in the given
// case, the words before it cardinal, «тысяча» without «одна», a round
// hundred or thousand as one word («двухтысячного»). Empty outside 1..9999.
std::string OrdinalWords(int number, OrdinalCase form);

// «5 мая 2025 года»
std::string DateInWords(const LocalDateTime& date);
// «пятое мая две тысячи двадцать пятого года»; a year beyond 9999 keeps its
// digits.
std::string DateSpelledOut(const LocalDateTime& date);

}  // namespace qs
