#include "expansion/computed_tags.h"

#include <algorithm>
#include <array>
#include <optional>

#include "expansion/amount_words.h"
#include "expansion/calendar.h"
#include "expansion/date_words.h"
#include "expansion/day_offset.h"
#include "expansion/number_words.h"
#include "expansion/tag_table.h"
#include "model/cp1251.h"

namespace qs {

namespace {

constexpr std::string_view kNoText = "БУФЕР ОБМЕНА НЕ СОДЕРЖИТ ТЕКСТ!"_cp1251;
constexpr std::string_view kNoNumber = "В БУФЕРЕ ОБМЕНА НЕТ ЧИСЕЛ!"_cp1251;
constexpr std::string_view kNoAmount = "В БУФЕРЕ ОБМЕНА НЕТ СУММЫ!"_cp1251;
constexpr std::string_view kTooLong =
    "Извините, но программа понимает только числа до 15 знаков"_cp1251;
constexpr std::size_t kMaxWordsDigits = 15;

struct DateTimeTag {
  std::string_view name;
  std::string_view format;                      // for the tags in figures
  std::string (*words)(const LocalDateTime&);  // for the tags in words
};

// Full stops are written as they stand whatever the regional settings say;
// only the time's colon follows them.
constexpr std::array<DateTimeTag, 7> kDateTimeTags{{
    {"ДД.ММ.ГГГГ"_cp1251, "dd.mm.yyyy"},
    {"ММ.ДД.ГГГГ"_cp1251, "mm.dd.yyyy"},
    {"ГГГГ.ДД.ММ"_cp1251, "yyyy.dd.mm"},
    {"ГГГГ.ММ.ДД"_cp1251, "yyyy.mm.dd"},
    {"Дата словами"_cp1251, "", DateInWords},
    {"Дата прописью"_cp1251, "", DateSpelledOut},
    {"ЧЧ:ММ"_cp1251, "hh:nn"},
}};

void AppendPadded(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  out += digits;
}

std::string Format(std::string_view format, const LocalDateTime& now, std::string_view separator) {
  struct Field {
    std::string_view letters;
    int value;
  };
  const std::array<Field, 5> fields{{
      {"yyyy", now.year}, {"dd", now.day}, {"mm", now.month}, {"hh", now.hour}, {"nn", now.minute},
  }};
  std::string out;
  while (!format.empty()) {
    const auto field = std::find_if(fields.begin(), fields.end(), [&](const Field& f) {
      return format.starts_with(f.letters);
    });
    if (field != fields.end()) {
      AppendPadded(out, field->value, static_cast<int>(field->letters.size()));
      format.remove_prefix(field->letters.size());
      continue;
    }
    if (format.front() == ':') {
      out += separator;
    } else {
      out += format.front();
    }
    format.remove_prefix(1);
  }
  return out;
}

const DateTimeTag* Listed(std::string_view name) {
  const auto tag = std::find_if(kDateTimeTags.begin(), kDateTimeTags.end(),
                                [&](const DateTimeTag& t) { return t.name == name; });
  return tag != kDateTimeTags.end() ? &*tag : nullptr;
}

std::string Write(const DateTimeTag& tag, const LocalDateTime& when,
                  std::string_view timeSeparator) {
  return tag.words ? tag.words(when) : Format(tag.format, when, timeSeparator);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The clipboard is read when the tag is reached; when it cannot be opened
// nothing is typed. The tags read Windows-1251 with '?' for every other
// character, not the stored form: the digits of a tag such as [U+1F600]
// must never count as a number on the clipboard.
RunOutcome TypeFromClipboard(Typist& typist, WindowHandle focus, ClipboardPort& clipboard,
                             std::string (*textFor)(const ClipboardText&)) {
  ClipboardText content = clipboard.ReadText();
  if (content.status == ClipboardText::Status::Unavailable) return RunOutcome::ClipboardUnavailable;
  content.text = Utf8ToCp1251(content.text);
  return typist.TypeText(focus, textFor(content));
}

}  // namespace

// The tag table decides which names are date tags and which of them take a
// day offset; the offset moves the date by whole calendar days.
std::string DateTimeText(std::string_view tagName, const LocalDateTime& now,
                         std::string_view timeSeparator) {
  const std::optional<TagRow> row = FindTag(tagName);
  if (!row || row->action != TagAction::DateTime) return {};
  if (const DateTimeTag* tag = Listed(tagName)) return Write(*tag, now, timeSeparator);
  const std::optional<DayOffsetName> moved = SplitDayOffset(tagName);
  const DateTimeTag* tag = moved ? Listed(moved->base) : nullptr;
  if (!tag) return {};
  return Write(*tag, AddDays(now, moved->days), timeSeparator);
}

std::string_view FirstDigitRun(std::string_view text) {
  const auto first = std::find_if(text.begin(), text.end(), IsDigit);
  const auto end = std::find_if_not(first, text.end(), IsDigit);
  return {first, end};
}

std::string ExtractFirstNumber(std::string_view text) {
  const std::string_view run = FirstDigitRun(text);
  return std::string(run.empty() ? kNoNumber : run);
}

std::string ClipboardNumberText(const ClipboardText& clipboard) {
  if (clipboard.status != ClipboardText::Status::Ok) return std::string(kNoText);
  return ExtractFirstNumber(clipboard.text);
}

// The limit counts the run as found, leading zeros included.
std::string ClipboardNumberInWordsText(const ClipboardText& clipboard) {
  if (clipboard.status != ClipboardText::Status::Ok) return std::string(kNoText);
  const std::string_view run = FirstDigitRun(clipboard.text);
  if (run.empty()) return std::string(kNoNumber);
  if (run.size() > kMaxWordsDigits) return std::string(kTooLong);
  return NumberToWords(run);
}

// The limit counts the rubles' digits as found, as for the words tag.
std::string ClipboardAmountInWordsText(const ClipboardText& clipboard) {
  if (clipboard.status != ClipboardText::Status::Ok) return std::string(kNoText);
  const AmountReading reading = ReadAmount(clipboard.text);
  switch (reading.status) {
    case AmountReading::Status::NoDigit: return std::string(kNoNumber);
    case AmountReading::Status::NotMoney: return std::string(kNoAmount);
    case AmountReading::Status::Ok: break;
  }
  if (reading.amount.rubles.size() > kMaxWordsDigits) return std::string(kTooLong);
  return AmountToWords(reading.amount);
}

RunOutcome TypeDateTime(Typist& typist, WindowHandle focus, ClockPort& clock,
                        std::string_view tagName) {
  return typist.TypeText(focus, DateTimeText(tagName, clock.Now(), clock.TimeSeparator()));
}

RunOutcome TypeClipboardNumber(Typist& typist, WindowHandle focus, ClipboardPort& clipboard) {
  return TypeFromClipboard(typist, focus, clipboard, ClipboardNumberText);
}

RunOutcome TypeClipboardNumberInWords(Typist& typist, WindowHandle focus,
                                      ClipboardPort& clipboard) {
  return TypeFromClipboard(typist, focus, clipboard, ClipboardNumberInWordsText);
}

RunOutcome TypeClipboardAmountInWords(Typist& typist, WindowHandle focus,
                                      ClipboardPort& clipboard) {
  return TypeFromClipboard(typist, focus, clipboard, ClipboardAmountInWordsText);
}

}  // namespace qs
