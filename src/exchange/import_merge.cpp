#include "exchange/import_merge.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "activation/abbreviation_rules.h"
#include "expansion/stored_text.h"
#include "model/trim.h"

namespace qs {

namespace {

std::string Stored(std::string_view shown) { return StoredFromExchanged(shown); }

// One key for all four fields; each is preceded by its length, so no two
// different entries share a key.
std::string KeyOf(const TextEntry& entry) {
  std::string key;
  for (const std::string* field :
       {&entry.shorttext, &entry.longtext, &*entry.group, &entry.abbreviation}) {
    key += std::to_string(field->size());
    key += ':';
    key += *field;
  }
  return key;
}

class Merge {
 public:
  explicit Merge(EntryModel& model) : model_(model) {
    for (const std::string& group : model.Groups()) groups_.insert(group);
    for (const TextEntry& row : model.Rows()) {
      if (row.IsHistoryRow()) continue;
      entries_.insert(KeyOf(row));
      if (!row.abbreviation.empty()) abbreviations_.insert(row.abbreviation);
    }
  }

  void Group(std::string name) {
    if (name.empty() || groups_.count(name)) return;
    groups_.insert(name);
    model_.AppendGroup(std::move(name));
  }

  void Entry(const ExchangeEntry& imported) {
    std::string group = Stored(imported.group);
    TextEntry entry{Stored(imported.menu), Stored(imported.text),
                    group.empty() ? std::string(NoGroupName()) : std::move(group),
                    Stored(imported.abbreviation)};
    // One the entry editor would refuse could never be typed, nor saved
    // again unchanged from the editor.
    const bool unfit = !entry.abbreviation.empty() &&
                       CheckAbbreviation(AbbreviationCharacters(entry.abbreviation)) !=
                           AbbreviationFault::None;
    if (unfit) entry.abbreviation.clear();
    if (entries_.count(KeyOf(entry))) {
      ++counts_.repeats;
      return;
    }
    if (!entry.abbreviation.empty() && abbreviations_.count(entry.abbreviation)) {
      entry.abbreviation.clear();
      if (entries_.count(KeyOf(entry))) {
        ++counts_.repeats;
        return;
      }
      ++counts_.withoutAbbreviation;
    }
    if (unfit) ++counts_.unfitAbbreviation;
    entries_.insert(KeyOf(entry));
    if (!entry.abbreviation.empty()) abbreviations_.insert(entry.abbreviation);
    Group(*entry.group);
    model_.AppendEntry(std::move(entry.shorttext), std::move(entry.longtext),
                       std::move(*entry.group), std::move(entry.abbreviation));
    ++counts_.added;
  }

  MergeCounts counts() const { return counts_; }

 private:
  EntryModel& model_;
  std::unordered_set<std::string> groups_;
  std::unordered_set<std::string> entries_;
  std::unordered_set<std::string> abbreviations_;
  MergeCounts counts_;
};

}  // namespace

namespace {

// CR LF, LF or a lone CR each become CR LF: the line break the typing run
// and the editor know.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t lineBreak = text.find_first_of("\r\n", i);
    if (lineBreak == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, lineBreak - i));
    out += "\r\n";
    const bool crLf = text[lineBreak] == '\r' && lineBreak + 1 < text.size() && text[lineBreak + 1] == '\n';
    i = lineBreak + (crLf ? 2 : 1);
  }
  return out;
}

// Whether every line break is CR LF already, as the export writes them.
bool AllCrLf(std::string_view text) {
  for (std::size_t i = text.find_first_of("\r\n"); i != std::string_view::npos;
       i = text.find_first_of("\r\n", i + 2)) {
    if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') return false;
  }
  return true;
}

}  // namespace

// A library of thousands of entries is read at every start: texts already
// in the export's form are not copied once more.
std::string StoredFromExchanged(std::string_view shown) {
  std::string stored = AllCrLf(shown) ? StoredFromUtf8(shown) : StoredFromUtf8(WithCrLf(shown));
  const std::string_view kept = TrimView(stored);
  if (kept.size() == stored.size()) return stored;
  const std::size_t start = static_cast<std::size_t>(kept.data() - stored.data());
  stored.erase(start + kept.size());
  stored.erase(0, start);
  return stored;
}

MergeCounts MergeImport(EntryModel& model, const ExchangeList& list) {
  Merge merge(model);
  for (const std::string& group : list.groups) merge.Group(Stored(group));
  for (const ExchangeEntry& entry : list.entries) merge.Entry(entry);
  return merge.counts();
}

}  // namespace qs
