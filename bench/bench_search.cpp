// Search window: the time to filter 10,000 entries (inserted texts of 200 to
// 2,000 bytes) for a two-word query, against a bare memmem pass over the same
// folded bytes (each row asked for each word, as any matcher must), measured
// side by side in one run. The filter also reads the query in the other
// keyboard layout and ranks what it finds.
#include <string.h>  // memmem

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "activation/search_index.h"
#include "model/cp1251.h"
#include "model/text_fold.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kEntries = 10000;
constexpr int kRounds = 21;

// Words of office texts, the most frequent first; synthetic words made of
// Russian syllables follow, so that the vocabulary is as wide as a real
// collection's and its letters and letter pairs come about as often.
const char* const kCommonWords[] = {
    "и",        "в",         "на",        "с",          "по",        "не",        "до",
    "что",      "как",       "это",       "мы",         "вы",        "ваш",       "наш",
    "договор",  "поставки",  "оплата",    "счёт",       "акт",       "работ",     "услуг",
    "срок",     "компания",  "клиент",    "заказ",      "номер",     "дата",      "сумма",
    "рублей",   "копеек",    "НДС",       "включая",    "без",       "прошу",     "просим",
    "направить", "подписать", "экземпляр", "оригинал",  "копия",     "письмо",    "ответ",
    "вопрос",   "уважением", "коллеги",   "добрый",     "день",      "спасибо",   "встреча",
    "завтра",   "сегодня",   "отчёт",     "квартал",    "год",       "месяц",     "неделя",
    "адрес",    "Москва",    "улица",     "дом",        "офис",      "телефон",   "почта",
    "менеджер", "директор",  "бухгалтерия", "отдел",    "продаж",    "склад",     "доставка",
    "товар",    "цена",      "скидка",    "условия",    "гарантия",  "возврат",   "претензия",
    "the",      "invoice",   "payment",   "due",        "order",     "delivery",  "please",
    "regards",  "meeting",   "report",    "contract",   "price",     "thanks",    "Ёлка",
};
const char* const kSyllables[] = {"ко", "ра", "ст", "ни", "ве", "ло", "па", "ти", "ре", "ми",
                                  "до", "ла", "са", "го", "ну", "зе", "бы", "те", "ча", "жи",
                                  "ще", "фо", "ха", "ци", "шу", "ён", "ов", "ен", "ск", "пр"};
constexpr std::size_t kVocabulary = 5000;

std::vector<std::string> Vocabulary(std::mt19937& rng) {
  std::vector<std::string> words;
  for (const char* word : kCommonWords) words.push_back(qs::Utf8ToCp1251(word));
  std::uniform_int_distribution<std::size_t> syllable(0, std::size(kSyllables) - 1);
  while (words.size() < kVocabulary) {
    std::string word;
    for (std::size_t n = 2 + rng() % 3; n > 0; --n) word += kSyllables[syllable(rng)];
    words.push_back(qs::Utf8ToCp1251(word));
  }
  return words;
}

// Words drawn by Zipf's law: the word of rank r about as often as 1 / r.
class Words {
 public:
  explicit Words(std::mt19937& rng) : rng_(rng), words_(Vocabulary(rng)) {
    std::vector<double> weights;
    for (std::size_t r = 1; r <= words_.size(); ++r) weights.push_back(1.0 / static_cast<double>(r));
    rank_ = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
  }

  const std::string& at(std::size_t rank) const { return words_.at(rank); }

  std::string Text(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
      text += words_[rank_(rng_)];
      text += rng_() % 12 == 0 ? "\r\n" : " ";
    }
    text.resize(bytes);
    return text;
  }

 private:
  std::mt19937& rng_;
  std::vector<std::string> words_;
  std::discrete_distribution<std::size_t> rank_;
};

qs::EntryModel Entries(Words& words, std::mt19937& rng) {
  std::uniform_int_distribution<std::size_t> length(200, 2000);
  qs::EntryModel model;
  for (int g = 0; g < 20; ++g) model.AppendGroup("Group " + std::to_string(g));
  for (std::size_t i = 0; i < kEntries; ++i) {
    const std::string group =
        i % 3 == 0 ? std::string(qs::NoGroupName()) : model.Group(1 + i % 20);
    model.AppendEntry(words.Text(12 + rng() % 20), words.Text(length(rng)), group);
  }
  return model;
}

// The rows' folded bytes as the index holds them: the fields one after
// another, NUL between them.
std::vector<std::string> FoldedRows(const qs::EntryModel& model) {
  std::vector<std::string> rows;
  rows.reserve(model.RowCount());
  for (const qs::TextEntry& entry : model.Rows()) {
    rows.push_back(qs::Folded(entry.shorttext + '\0' + entry.abbreviation + '\0' +
                              entry.group.value_or("") + '\0' + entry.longtext));
  }
  return rows;
}

std::size_t BareMemmem(const std::vector<std::string>& rows, const std::vector<std::string>& words) {
  std::size_t found = 0;
  for (const std::string& row : rows) {
    bool all = true;
    for (const std::string& word : words) {
      if (!memmem(row.data(), row.size(), word.data(), word.size())) {
        all = false;
        break;
      }
    }
    if (all) ++found;
  }
  return found;
}

template <typename F>
double Milliseconds(F&& body) {
  const auto start = Clock::now();
  body();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::size_t Utf8Length(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  std::mt19937 rng(11);
  Words words(rng);
  const qs::EntryModel model = Entries(words, rng);
  std::size_t bytes = 0;
  for (const auto& entry : model.Rows()) bytes += entry.longtext.size();
  qs::SearchIndex index;
  const double build = Milliseconds([&] { index.Rebuild(model); });
  const std::vector<std::string> rows = FoldedRows(model);
  std::printf("%zu entries, %.1f MB of inserted text; index built in %.1f ms\n", kEntries,
              static_cast<double>(bytes) / 1e6, build);

  // Two words each: frequent ones, rarer ones, short ones, words no row
  // holds (every row is read through), the same in the wrong layout.
  const std::string rare = qs::Cp1251ToUtf8(words.at(300) + " " + words.at(1500));
  const std::string queries[] = {"договор поставки", "ljujdjh gjcnfdrb", "склад доставка",
                                 rare, "по до", "invoice due", "накладная склад", "ыфвц йцук"};
  std::printf("%-34s %6s %6s %10s %10s %7s\n", "query", "rows", "typed", "memmem ms",
              "filter ms", "ratio");
  for (const std::string& query : queries) {
    const qs::SearchQuery parsed = qs::ParseSearchQuery(query);
    std::vector<double> bare, filter;
    std::size_t found = 0, bareFound = 0;
    for (int round = 0; round < kRounds; ++round) {
      // Alternated, so that drift on a busy machine hits both.
      bare.push_back(Milliseconds([&] { bareFound = BareMemmem(rows, parsed.forms.front()); }));
      filter.push_back(Milliseconds([&] { found = index.Find(qs::ParseSearchQuery(query)).size(); }));
    }
    const double b = Median(bare), f = Median(filter);
    std::printf("%-*s %6zu %6zu %10.2f %10.2f %6.2fx\n",
                static_cast<int>(34 + query.size() - Utf8Length(query)), query.c_str(), found,
                bareFound, b, f, f / b);
  }
  std::printf("rows: what the filter finds in both layouts; typed: the rows holding the words as "
              "typed.\nratio: the filter (both layouts, ranked) against a bare memmem pass (the "
              "query as typed), medians of %d; goal: within 3x\n", kRounds);
  return 0;
}
