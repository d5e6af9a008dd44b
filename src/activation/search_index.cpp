#include "activation/search_index.h"

#include <cstring>
#include <optional>

#include "model/cp1251.h"
#include "model/text_fold.h"

namespace qs {
namespace {

// How well a row matches, best first.
enum Rank : std::size_t {
  kMenuStarts,
  kMenuWordStarts,
  kAbbreviationStarts,
  kAbbreviationWordStarts,
  kElsewhere,
  kRankCount,
};

// Letters and digits make words; a Cyrillic letter is any character of the
// Cyrillic block that the code page has.
constexpr std::array<bool, 256> MakeWordBytes() {
  std::array<bool, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const char32_t c = Cp1251CodePoint(static_cast<unsigned char>(b));
    table[b] = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               (c >= 0x0400 && c <= 0x04FF);
  }
  return table;
}
constexpr std::array<bool, 256> kWordBytes = MakeWordBytes();

bool IsWordByte(char c) { return kWordBytes[static_cast<unsigned char>(c)]; }

using PairBits = std::array<std::uint64_t, 16>;

// The bit of a pair of adjacent bytes among a row's 1,024.
void AddPair(PairBits& bits, char first, char second) {
  const std::uint32_t pair = static_cast<unsigned char>(first) << 8 | static_cast<unsigned char>(second);
  const std::uint32_t bit = (pair * 2654435761u) >> 22;
  bits[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

void AddPairs(PairBits& bits, std::string_view text) {
  for (std::size_t i = 1; i < text.size(); ++i) AddPair(bits, text[i - 1], text[i]);
}

// One folded word of the query. A row whose pairs of adjacent bytes lack
// one of the word's cannot hold it, which spares most rows any reading of
// their text; the others are read for the word's rarest byte: memchr runs
// over a text far faster than any comparison of the whole word could, and
// the rarer the byte, the fewer places the word is compared at.
class WordFinder {
 public:
  WordFinder(std::string_view word, const std::array<std::size_t, 256>& byteCounts)
      : word_(word) {
    for (std::size_t k = 1; k < word.size(); ++k) {
      if (byteCounts[static_cast<unsigned char>(word[k])] <
          byteCounts[static_cast<unsigned char>(word[anchor_])]) {
        anchor_ = k;
      }
    }
    AddPairs(pairs_, word);
  }

  std::string_view word() const { return word_; }

  bool MayBeIn(const PairBits& rowPairs) const {
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
      if ((rowPairs[i] & pairs_[i]) != pairs_[i]) return false;
    }
    return true;
  }

  bool In(std::string_view text) const {
    if (word_.size() > text.size()) return false;
    const char* at = text.data() + anchor_;
    // The last place the anchor can stand with the whole word inside the text.
    const char* const last = text.data() + (text.size() - word_.size()) + anchor_;
    const char anchor = word_[anchor_];
    while (at <= last) {
      at = static_cast<const char*>(
          std::memchr(at, anchor, static_cast<std::size_t>(last - at) + 1));
      if (!at) return false;
      if (std::memcmp(at - anchor_, word_.data(), word_.size()) == 0) return true;
      ++at;
    }
    return false;
  }

 private:
  std::string_view word_;
  std::size_t anchor_ = 0;
  PairBits pairs_{};
};

std::size_t SkipWhile(std::string_view text, std::size_t at, bool wordBytes) {
  while (at < text.size() && IsWordByte(text[at]) == wordBytes) ++at;
  return at;
}

// The text's words, from its first, start with the query's words in order:
// «при вс» for «Привет всем!».
bool StartsWithWords(std::string_view text, const std::vector<WordFinder>& words) {
  std::size_t at = 0;
  for (const WordFinder& finder : words) {
    if (IsWordByte(finder.word().front())) {
      at = SkipWhile(text, at, false);
    } else {
      // A word that starts with punctuation («(мир)») starts after the spaces.
      while (at < text.size() && text[at] == ' ') ++at;
    }
    if (text.substr(at, finder.word().size()) != finder.word()) return false;
    at = SkipWhile(text, at + finder.word().size(), true);
  }
  return true;
}

bool StartsAWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    if (at == 0 || !IsWordByte(text[at - 1]) || !IsWordByte(word.front())) return true;
  }
  return false;
}

bool EveryWordStartsAWord(std::string_view text, const std::vector<WordFinder>& words) {
  for (const WordFinder& finder : words) {
    if (!StartsAWord(text, finder.word())) return false;
  }
  return true;
}

}  // namespace

std::string_view HistoryGroupName() { return "Буфер обмена"_cp1251; }

void SearchIndex::Rebuild(const EntryModel& model) {
  folded_.clear();
  rows_.clear();
  byteCounts_.fill(0);
  CatchUp(model);
}

void SearchIndex::CatchUp(const EntryModel& model) {
  const std::size_t from = folded_.size();
  for (std::size_t i = rows_.size(); i < model.RowCount(); ++i) Add(model.Row(i));
  for (std::size_t i = from; i < folded_.size(); ++i) {
    ++byteCounts_[static_cast<unsigned char>(folded_[i])];
  }
}

void SearchIndex::Add(const TextEntry& entry) {
  Row row;
  row.history = entry.IsHistoryRow();
  row.begin = folded_.size();
  AppendFolded(folded_, entry.shorttext);
  row.menuEnd = folded_.size();
  folded_ += '\0';
  AppendFolded(folded_, entry.abbreviation);
  row.abbreviationEnd = folded_.size();
  folded_ += '\0';
  AppendFolded(folded_, entry.group ? std::string_view(*entry.group) : HistoryGroupName());
  folded_ += '\0';
  AppendFolded(folded_, entry.longtext);
  row.end = folded_.size();
  folded_ += '\0';
  AddPairs(row.pairs, Span(row.begin, row.end));
  rows_.push_back(row);
}

template <typename Visit>
void SearchIndex::InListOrder(Visit&& visit) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].history) visit(i);
  }
  for (std::size_t i = rows_.size(); i-- > 0;) {
    if (rows_[i].history) visit(i);
  }
}

std::vector<std::size_t> SearchIndex::Find(const SearchQuery& query) const {
  std::vector<std::size_t> found;
  if (query.empty()) {
    found.reserve(rows_.size());
    InListOrder([&](std::size_t i) { found.push_back(i); });
    return found;
  }

  std::vector<std::vector<WordFinder>> forms;
  for (const auto& words : query.forms) {
    auto& finders = forms.emplace_back();
    for (const std::string& word : words) finders.emplace_back(word, byteCounts_);
  }

  const auto rankOf = [&](const Row& row, const std::vector<WordFinder>& words)
      -> std::optional<Rank> {
    for (const WordFinder& finder : words) {
      if (!finder.MayBeIn(row.pairs)) return std::nullopt;
    }
    const std::string_view whole = Span(row.begin, row.end);
    for (const WordFinder& finder : words) {
      if (!finder.In(whole)) return std::nullopt;
    }
    const std::string_view menu = Span(row.begin, row.menuEnd);
    if (StartsWithWords(menu, words)) return kMenuStarts;
    if (EveryWordStartsAWord(menu, words)) return kMenuWordStarts;
    const std::string_view abbreviation = Span(row.menuEnd + 1, row.abbreviationEnd);
    if (StartsWithWords(abbreviation, words)) return kAbbreviationStarts;
    if (EveryWordStartsAWord(abbreviation, words)) return kAbbreviationWordStarts;
    return kElsewhere;
  };

  // One list per rank, each in list order: their concatenation is the
  // stable sort by rank.
  std::array<std::vector<std::size_t>, kRankCount> ranked;
  InListOrder([&](std::size_t i) {
    std::optional<Rank> best;
    for (const auto& words : forms) {
      const auto rank = rankOf(rows_[i], words);
      if (rank && (!best || *rank < *best)) best = rank;
      if (best == kMenuStarts) break;
    }
    if (best) ranked[*best].push_back(i);
  });
  for (const auto& rows : ranked) found.insert(found.end(), rows.begin(), rows.end());
  return found;
}

}  // namespace qs
