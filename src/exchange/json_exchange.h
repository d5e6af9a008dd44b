// The program's own exchange file in JSON:
//   {"groups": [...], "entries": [{"menu": ..., "text": ..., "group": ...,
//    "abbreviation": ...}]}
// in UTF-8, texts with their characters rather than [U+XXXX] tags.
#pragma once

#include <string>
#include <string_view>

#include "exchange/exchange_list.h"

namespace qs {

struct JsonRead {
  bool ok = false;
  std::string error;  // why the file is no such document (Windows-1251)
  ImportedFile file;
};

// Reads the text of such a file (UTF-8, see TextOfFile). An entry that is
// not an object with the strings "menu" and "text" (each other field a
// string, null or absent), or whose menu text or text is empty, is counted
// by its place in the list; "groups" items that are not strings are passed
// over.
JsonRead ReadJson(std::string_view text);

// Where a JSON parser stopped, as an editor shows it: "строка L, позиция C"
// (Windows-1251), both from 1, counted in characters after a byte-order
// mark; CR LF, LF and a lone CR end a line. `byte` counts the bytes read up
// to and with the offending one, as nlohmann tells it.
std::string JsonErrorPlace(std::string_view text, std::size_t byte);

// The document, pretty-printed, every field of every entry written.
std::string WriteJson(const ExchangeList& list);

}  // namespace qs
