#include "exchange/json_exchange.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "model/cp1251.h"

namespace qs {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

std::string JsonErrorPlace(std::string_view text, std::size_t byte) {
  std::size_t line = 1;
  std::size_t column = 1;
  const std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (std::size_t i = start; i + 1 < byte && i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      column = 1;
    } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;  // the first byte of a character
    }
  }
  std::string place;
  place += "строка "_cp1251;
  place += std::to_string(line);
  place += ", позиция "_cp1251;
  place += std::to_string(column);
  return place;
}

namespace {

// A field of an entry: absent or null gives the empty text; anything else
// that is not a string gives none.
std::optional<std::string> Field(const Json& entry, const char* name) {
  const auto it = entry.find(name);
  if (it == entry.end() || it->is_null()) return std::string();
  if (!it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<ExchangeEntry> EntryOf(const Json& item, std::size_t& droppedControls) {
  if (!item.is_object() || !item.contains("menu") || !item.contains("text")) return std::nullopt;
  auto menu = Field(item, "menu");
  auto text = Field(item, "text");
  auto group = Field(item, "group");
  auto abbreviation = Field(item, "abbreviation");
  if (!menu || !text || !group || !abbreviation) return std::nullopt;
  ExchangeEntry entry{std::move(*menu), std::move(*text), std::move(*group),
                      std::move(*abbreviation)};
  droppedControls += DropControlCharacters(entry);
  if (!HasMenuAndText(entry)) return std::nullopt;
  return entry;
}

}  // namespace

JsonRead ReadJson(std::string_view text) {
  JsonRead read;
  read.file.unit = SourceUnit::Record;
  Json document;
  try {
    document = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    read.error += "это не JSON: ошибка разбора, "_cp1251;
    read.error += JsonErrorPlace(text, e.byte);
    return read;
  } catch (const Json::exception&) {
    // A number too large for a double, and whatever else the parser
    // refuses without a place.
    read.error += "это не JSON: ошибка разбора"_cp1251;
    return read;
  }
  const auto entries = document.is_object() ? document.find("entries") : document.end();
  if (!document.is_object() || entries == document.end() || !entries->is_array()) {
    read.error += "в файле нет списка записей «entries»"_cp1251;
    return read;
  }
  if (const auto groups = document.find("groups");
      groups != document.end() && groups->is_array()) {
    for (const Json& group : *groups) {
      if (!group.is_string()) continue;
      std::string name = group.get<std::string>();
      read.file.droppedControls += DropControlCharacters(name);
      read.file.list.groups.push_back(std::move(name));
    }
  }
  std::size_t number = 0;
  for (const Json& item : *entries) {
    ++number;
    if (auto entry = EntryOf(item, read.file.droppedControls)) {
      read.file.list.entries.push_back(std::move(*entry));
    } else {
      read.file.unread.Add(number);
    }
  }
  read.ok = true;
  return read;
}

std::string WriteJson(const ExchangeList& list) {
  Json entries = Json::array();
  for (const ExchangeEntry& e : list.entries) {
    entries.push_back(Json{{"menu", e.menu},
                           {"text", e.text},
                           {"group", e.group},
                           {"abbreviation", e.abbreviation}});
  }
  const Json document{{"groups", list.groups}, {"entries", std::move(entries)}};
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace qs
