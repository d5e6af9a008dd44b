// Tags whose text is computed when the run reaches them: the date and time
// tags, the two clipboard-number tags and the clipboard amount in words.
#pragma once

#include <string>
#include <string_view>

#include "expansion/run_outcome.h"
#include "expansion/typist.h"
#include "platform/clipboard.h"
#include "platform/clock.h"

namespace qs {

// The date or time in the format of the tag ("ДД.ММ.ГГГГ" gives 05.03.2024,
// "ЧЧ:ММ" gives 09:07 with the user's separator); empty for any other name.
std::string DateTimeText(std::string_view tagName, const LocalDateTime& now,
                         std::string_view timeSeparator);

// The first run of ASCII digits, leading zeros kept; empty when there is none.
std::string_view FirstDigitRun(std::string_view text);
// The same run, or "В БУФЕРЕ ОБМЕНА НЕТ ЧИСЕЛ!" when the text holds no digit.
std::string ExtractFirstNumber(std::string_view text);

// What "Ч. из буфера" and "Ч. из буфера текстом" type for a clipboard that
// could be read (status Ok or NoText), its text in Windows-1251.
std::string ClipboardNumberText(const ClipboardText& clipboard);
std::string ClipboardNumberInWordsText(const ClipboardText& clipboard);
// What "Сумма из буфера прописью" types: the first amount in words, or
// "В БУФЕРЕ ОБМЕНА НЕТ СУММЫ!" for a number with three decimal digits, and
// otherwise the messages of the words tag.
std::string ClipboardAmountInWordsText(const ClipboardText& clipboard);

// Each types its text into `focus`. The clipboard is read when the tag is
// reached; when it cannot be opened nothing is typed and the result is
// ClipboardUnavailable.
RunOutcome TypeDateTime(Typist& typist, WindowHandle focus, ClockPort& clock,
                        std::string_view tagName);
RunOutcome TypeClipboardNumber(Typist& typist, WindowHandle focus, ClipboardPort& clipboard);
RunOutcome TypeClipboardNumberInWords(Typist& typist, WindowHandle focus,
                                      ClipboardPort& clipboard);
RunOutcome TypeClipboardAmountInWords(Typist& typist, WindowHandle focus,
                                      ClipboardPort& clipboard);

}  // namespace qs
