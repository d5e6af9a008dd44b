// The entry list as it travels in and out of the program: texts as the user
// sees them (UTF-8, no [U+XXXX] tags for the characters Windows-1251
// lacks), the groups, and where a reader found what it could not take.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/entry_model.h"

namespace qs {

struct ExchangeEntry {
  std::string menu;
  std::string text;
  std::string group;         // empty: no group
  std::string abbreviation;  // empty: none
  friend bool operator==(const ExchangeEntry&, const ExchangeEntry&) = default;
};

struct ExchangeList {
  std::vector<std::string> groups;  // the user's groups, without the built-in one
  std::vector<ExchangeEntry> entries;
  friend bool operator==(const ExchangeList&, const ExchangeList&) = default;
};

// What a reader skipped: how many lines or records, and the number of the
// first (counted from 1).
struct Unread {
  std::size_t count = 0;
  std::size_t first = 0;
  void Add(std::size_t at) {
    if (count++ == 0) first = at;
  }
  friend bool operator==(const Unread&, const Unread&) = default;
};

// What the readers count in: lines of a text file, records of a JSON list.
enum class SourceUnit { Line, Record };

struct ImportedFile {
  ExchangeList list;
  Unread unread;
  SourceUnit unit = SourceUnit::Line;
  // The line where a quote or a continuation section opened that the file
  // never closes (0: none). Everything after it would run into one text, so
  // such a file is refused whole.
  std::size_t unclosedAt = 0;
  // Control characters (other than tab and line breaks) taken out of the
  // texts: typed, they would act as keys or cut the text short.
  std::size_t droppedControls = 0;
};

// Takes the control characters but tab, CR and LF out of a text or of every
// field of an entry; gives how many went. A reader drops them before it asks
// HasMenuAndText.
std::size_t DropControlCharacters(std::string& text);
std::size_t DropControlCharacters(ExchangeEntry& entry);

// True when the entry has a menu text and a text to insert once trimmed,
// as the entry editor asks of every entry.
bool HasMenuAndText(const ExchangeEntry& entry);

// The entries of the list (history rows aside) and the user's groups, as
// the user sees them.
ExchangeList ShownList(const EntryModel& model);

}  // namespace qs
