#include "library/shared_library.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "activation/abbreviation_rules.h"
#include "exchange/text_decoding.h"
#include "expansion/stored_text.h"
#include "library/json_cursor.h"
#include "model/ascii_case.h"
#include "model/cp1251.h"
#include "model/text_fold.h"
#include "model/trim.h"

namespace qs {

namespace {

constexpr std::string_view kExtension = ".json";

// CR LF, LF or a lone CR each become CR LF, the line break the typing run
// and the editor know.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else {
      out += c;
    }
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

std::string Stored(std::string_view shown) {
  const std::string stored = AllCrLf(shown) ? StoredFromUtf8(shown) : StoredFromUtf8(WithCrLf(shown));
  return Trim(stored);  // also at its size: the stored form is shorter than the UTF-8
}

// Where the syntax broke, as an editor shows it: line and column from 1,
// in characters.
std::string PlaceOf(std::string_view text, std::size_t byte) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      column = 1;
    } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
  }
  std::string place("строка "_cp1251);
  place += std::to_string(line);
  place += ", позиция "_cp1251;
  place += std::to_string(column);
  return place;
}

// A field of an entry: a string, or null for none; anything else makes
// the entry no entry.
bool ReadField(JsonCursor& json, std::string& out) {
  if (json.ReadString(out)) return true;
  out.clear();
  if (json.ReadNull()) return true;
  json.SkipValue();
  return false;
}

// One record of "entries", as an import takes it: an object with the
// strings "menu" and "text" and optionally "group" and "abbreviation".
std::optional<ExchangeEntry> ReadEntry(JsonCursor& json) {
  if (json.Peek() != JsonCursor::Kind::Object) {
    json.SkipValue();
    return std::nullopt;
  }
  ExchangeEntry entry;
  bool fit = true;
  bool hasMenu = false;
  bool hasText = false;
  std::string key;
  json.EnterObject();
  while (json.NextMember(key)) {
    std::string* field = key == "menu"           ? (hasMenu = true, &entry.menu)
                         : key == "text"         ? (hasText = true, &entry.text)
                         : key == "group"        ? &entry.group
                         : key == "abbreviation" ? &entry.abbreviation
                                                 : nullptr;
    if (!field) {
      json.SkipValue();
    } else if (!ReadField(json, *field)) {
      fit = false;
    }
  }
  if (!fit || !hasMenu || !hasText) return std::nullopt;
  DropControlCharacters(entry);
  if (!HasMenuAndText(entry)) return std::nullopt;
  return entry;
}

// The export format's document; none when it has no "entries" list (or
// breaks the syntax, which the cursor tells).
std::optional<ExchangeList> ReadExportList(JsonCursor& json) {
  ExchangeList list;
  bool hasEntries = false;
  std::string key;
  if (json.Peek() != JsonCursor::Kind::Object) {
    json.SkipValue();
    json.Finish();
    return std::nullopt;
  }
  json.EnterObject();
  while (json.NextMember(key)) {
    if (key == "groups" && json.Peek() == JsonCursor::Kind::Array) {
      json.EnterArray();
      std::string group;
      while (json.NextItem()) {
        if (json.ReadString(group)) {
          DropControlCharacters(group);
          list.groups.push_back(group);
        } else {
          json.SkipValue();
        }
      }
    } else if (key == "entries" && json.Peek() == JsonCursor::Kind::Array) {
      hasEntries = true;
      list.entries.clear();
      json.EnterArray();
      while (json.NextItem()) {
        if (auto entry = ReadEntry(json)) list.entries.push_back(std::move(*entry));
      }
    } else {
      json.SkipValue();
    }
  }
  json.Finish();
  if (!json.ok() || !hasEntries) return std::nullopt;
  return list;
}

std::string SortKey(const SharedFile& file) {
  std::string key;
  AppendFolded(key, file.storedName);
  return key;
}

}  // namespace

bool SameStamp(const FolderFile& a, const FolderFile& b) {
  return a.name == b.name && a.lastWrite == b.lastWrite && a.size == b.size;
}

bool operator==(const SharedFile& a, const SharedFile& b) {
  return SameStamp(a.stamp, b.stamp) && a.shownName == b.shownName &&
         a.storedName == b.storedName && a.groups == b.groups && a.entries == b.entries;
}

bool IsLibraryFileName(std::string_view name) {
  return name.size() > kExtension.size() &&
         EqualsAsciiNoCase(name.substr(name.size() - kExtension.size()), kExtension);
}

bool LibraryOrder(const SharedFile& a, const SharedFile& b) {
  const std::string ka = SortKey(a);
  const std::string kb = SortKey(b);
  if (ka != kb) return ka < kb;
  return a.stamp.name < b.stamp.name;
}

SharedFile SharedFileOf(const FolderFile& stamp, const ExchangeList& list) {
  SharedFile file;
  file.stamp = stamp;
  file.shownName = stamp.name;
  if (IsLibraryFileName(file.shownName)) file.shownName.resize(file.shownName.size() - kExtension.size());
  file.storedName = StoredFromUtf8(file.shownName);

  std::unordered_set<std::string> known{std::string(NoGroupName())};
  auto addGroup = [&](std::string name) {
    if (name.empty() || !known.insert(name).second) return;
    file.groups.push_back(std::move(name));
  };
  for (const std::string& group : list.groups) addGroup(Stored(group));

  file.entries.reserve(list.entries.size());
  for (const ExchangeEntry& e : list.entries) {
    std::string group = Stored(e.group);
    if (group.empty()) group = NoGroupName();
    std::string abbreviation = Stored(e.abbreviation);
    // One the entry editor would refuse could never be typed.
    if (!abbreviation.empty() &&
        CheckAbbreviation(AbbreviationCharacters(abbreviation)) != AbbreviationFault::None) {
      abbreviation.clear();
    }
    addGroup(group);
    file.entries.push_back(
        TextEntry{Stored(e.menu), Stored(e.text), std::move(group), std::move(abbreviation)});
  }
  return file;
}

SharedFileRead ReadSharedFile(const FolderFile& stamp, std::string_view bytes) {
  SharedFileRead read;
  const std::optional<std::string> text = TextOfFile(bytes);
  if (!text) {
    read.error = "не удалось определить кодировку файла"_cp1251;
    return read;
  }
  JsonCursor json(*text);
  std::optional<ExchangeList> list = ReadExportList(json);
  if (!json.ok()) {
    read.error = "это не JSON: ошибка разбора, "_cp1251;
    read.error += PlaceOf(*text, json.errorAt());
    return read;
  }
  if (!list) {
    read.error = "в файле нет списка записей «entries»"_cp1251;
    return read;
  }
  read.ok = true;
  read.file = SharedFileOf(stamp, *list);
  return read;
}

}  // namespace qs
