// The department's library as the program holds it: the *.json files of the
// shared folder, each in the program's JSON export format, in the stored
// form of every other text (Windows-1251 with [U+XXXX] tags). Read-only: the
// program shows and types these entries but never writes them back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_list.h"
#include "model/entry_model.h"
#include "platform/files.h"

namespace qs {

struct SharedFile {
  // The file's name as listed (UTF-8, ".json" included), and the time and
  // size of the version held here.
  FolderFile stamp;
  std::string shownName;   // the name without ".json", UTF-8: the submenu's caption
  std::string storedName;  // the same in the stored form
  // The file's groups in its order, then those that only its entries name;
  // never the built-in "Без группы". A group without entries is kept.
  std::vector<std::string> groups;
  // Stored as the entry editor stores texts: trimmed, line breaks CR LF.
  // An entry without a group has NoGroupName(); an abbreviation the editor
  // would refuse is dropped.
  std::vector<TextEntry> entries;
  friend bool operator==(const SharedFile& a, const SharedFile& b);
};

struct SharedLibrary {
  std::vector<SharedFile> files;  // in LibraryOrder
  friend bool operator==(const SharedLibrary&, const SharedLibrary&) = default;
};

// The same name, time and size: the same version of a file.
bool SameStamp(const FolderFile& a, const FolderFile& b);

// A *.json file's name (letter case aside) with something before the dot.
bool IsLibraryFileName(std::string_view name);

// The order of the submenus: by name as the user reads it, letter case and
// the dots of Ё aside (as Explorer lists them, near enough).
bool LibraryOrder(const SharedFile& a, const SharedFile& b);

// The list of an export file as a library file named by `stamp`.
SharedFile SharedFileOf(const FolderFile& stamp, const ExchangeList& list);

struct SharedFileRead {
  bool ok = false;
  std::string error;  // why the bytes are no export file, Windows-1251
  SharedFile file;
};

// The bytes of a shared file in any encoding an import takes (see
// TextOfFile). Records that are no entry are passed over, as an import does.
SharedFileRead ReadSharedFile(const FolderFile& stamp, std::string_view bytes);

}  // namespace qs
