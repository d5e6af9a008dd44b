#include "library/offline_copy.h"

#include <algorithm>

#include "expansion/stored_text.h"
#include "library/json_cursor.h"

namespace qs {

namespace {

// A string member's value; anything else is passed over and gives none.
void ReadStringOr(JsonCursor& json, std::string& out) {
  if (!json.ReadString(out)) json.SkipValue();
}

void ReadStrings(JsonCursor& json, std::vector<std::string>& out) {
  if (json.Peek() != JsonCursor::Kind::Array) return json.SkipValue();
  json.EnterArray();
  std::string item;
  while (json.NextItem()) {
    if (json.ReadString(item)) {
      out.push_back(item);
    } else {
      json.SkipValue();
    }
  }
}

void ReadEntries(JsonCursor& json, std::vector<ExchangeEntry>& out) {
  if (json.Peek() != JsonCursor::Kind::Array) return json.SkipValue();
  json.EnterArray();
  std::string key;
  while (json.NextItem()) {
    if (json.Peek() != JsonCursor::Kind::Object) {
      json.SkipValue();
      continue;
    }
    ExchangeEntry e;
    json.EnterObject();
    while (json.NextMember(key)) {
      std::string* field = key == "menu"           ? &e.menu
                           : key == "text"         ? &e.text
                           : key == "group"        ? &e.group
                           : key == "abbreviation" ? &e.abbreviation
                                                   : nullptr;
      if (field) {
        ReadStringOr(json, *field);
      } else {
        json.SkipValue();
      }
    }
    out.push_back(std::move(e));
  }
}

std::optional<SharedFile> ReadFileRecord(JsonCursor& json) {
  if (json.Peek() != JsonCursor::Kind::Object) {
    json.SkipValue();
    return std::nullopt;
  }
  FolderFile stamp;
  ExchangeList list;
  std::string key;
  json.EnterObject();
  while (json.NextMember(key)) {
    std::int64_t number = 0;
    if (key == "file") {
      ReadStringOr(json, stamp.name);
    } else if (key == "lastWrite" || key == "size") {
      if (!json.ReadInteger(number)) {
        json.SkipValue();
      } else if (key == "lastWrite") {
        stamp.lastWrite = number;
      } else if (number >= 0) {
        stamp.size = static_cast<std::uint64_t>(number);
      }
    } else if (key == "groups") {
      ReadStrings(json, list.groups);
    } else if (key == "entries") {
      ReadEntries(json, list.entries);
    } else {
      json.SkipValue();
    }
  }
  if (!json.ok() || !IsLibraryFileName(stamp.name)) return std::nullopt;
  return SharedFileOf(stamp, list);
}

// A JSON string of UTF-8 text: quotes, backslashes and control characters
// escaped, every other character as itself.
void AppendString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c != '"' && c != '\\' && c >= 0x20) continue;
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  }
  out.append(text.data() + plain, text.size() - plain);
  out += '"';
}

void AppendStored(std::string& out, std::string_view stored) {
  AppendString(out, ShownFromStored(stored));
}

void AppendFile(std::string& out, const SharedFile& file) {
  out += "\n  {\"file\": ";
  AppendString(out, file.stamp.name);
  out += ", \"lastWrite\": " + std::to_string(file.stamp.lastWrite);
  out += ", \"size\": " + std::to_string(file.stamp.size);
  out += ",\n   \"groups\": [";
  for (std::size_t i = 0; i < file.groups.size(); ++i) {
    if (i) out += ", ";
    AppendStored(out, file.groups[i]);
  }
  out += "],\n   \"entries\": [";
  for (std::size_t i = 0; i < file.entries.size(); ++i) {
    const TextEntry& e = file.entries[i];
    out += i ? ",\n    {\"menu\": " : "\n    {\"menu\": ";
    AppendStored(out, e.shorttext);
    out += ", \"text\": ";
    AppendStored(out, e.longtext);
    out += ", \"group\": ";
    AppendStored(out, e.group.value_or(std::string()));
    out += ", \"abbreviation\": ";
    AppendStored(out, e.abbreviation);
    out += '}';
  }
  out += "]}";
}

}  // namespace

std::string OfflineCopyPath(const FilePort& files) {
  return files.ExecutableFolder() + kOfflineCopyFileName;
}

// Written by hand: the library is rewritten at every change of a file, and
// a document tree of it would cost several times the text.
std::string WriteOfflineCopy(const OfflineCopy& copy) {
  std::string out = "{\"folder\": ";
  AppendString(out, copy.folder);
  out += ",\n \"files\": [";
  for (std::size_t i = 0; i < copy.library.files.size(); ++i) {
    if (i) out += ',';
    AppendFile(out, copy.library.files[i]);
  }
  out += "]}\n";
  return out;
}

std::optional<OfflineCopy> ReadOfflineCopy(std::string_view bytes) {
  JsonCursor json(bytes);
  OfflineCopy copy;
  bool hasFiles = false;
  std::string key;
  if (json.Peek() != JsonCursor::Kind::Object) return std::nullopt;
  json.EnterObject();
  while (json.NextMember(key)) {
    if (key == "folder") {
      ReadStringOr(json, copy.folder);
    } else if (key == "files" && json.Peek() == JsonCursor::Kind::Array) {
      hasFiles = true;
      json.EnterArray();
      while (json.NextItem()) {
        if (auto file = ReadFileRecord(json)) copy.library.files.push_back(std::move(*file));
      }
    } else {
      json.SkipValue();
    }
  }
  if (!json.Finish() || !hasFiles) return std::nullopt;
  std::sort(copy.library.files.begin(), copy.library.files.end(), LibraryOrder);
  return copy;
}

}  // namespace qs
