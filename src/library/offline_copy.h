// The last good library kept beside Settings.xml, so that the shared
// snippets work while the shared folder cannot be reached (a laptop away
// from the office). It is the export format grown by the file structure,
// in UTF-8 with every character as itself:
//   {"folder": "\\\\server\\share\\library",
//    "files": [{"file": "Отдел.json", "lastWrite": 133..., "size": 2048,
//               "groups": ["Адреса"],
//               "entries": [{"menu": ..., "text": ..., "group": ...,
//                            "abbreviation": ...}]}]}
// "lastWrite" and "size" are those of the version held, so that a start
// reads again only the files changed since.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/shared_library.h"
#include "platform/files.h"

namespace qs {

inline constexpr const char* kOfflineCopyFileName = "SharedLibrary.json";

// Beside Settings.xml.
std::string OfflineCopyPath(const FilePort& files);

struct OfflineCopy {
  std::string folder;  // the shared folder the library came from, UTF-8
  SharedLibrary library;
};

std::string WriteOfflineCopy(const OfflineCopy& copy);

// None when the bytes are no such document. A file record without a name
// that IsLibraryFileName takes is passed over.
std::optional<OfflineCopy> ReadOfflineCopy(std::string_view bytes);

}  // namespace qs
