// The last good library kept beside Settings.xml, so that the shared
// snippets work while the shared folder cannot be reached (a laptop away
// from the office). The folder SharedLibrary beside Settings.xml holds a
// copy of each library file as it was last read whole: its bytes as they
// were, so in the export format. SharedLibrary.json lists them, in UTF-8:
//   {"folder": "\\\\server\\share\\library",
//    "files": [{"file": "Отдел.json", "lastWrite": 133..., "size": 2048}]}
// "lastWrite" and "size" are those of the version held, so that a start
// reads again only the files changed since. A change of one file writes
// that file's copy and the list, not the whole library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace qs {

inline constexpr const char* kOfflineCopyFileName = "SharedLibrary.json";
inline constexpr const char* kOfflineCopyFolderName = "SharedLibrary";

// The list, beside Settings.xml.
std::string OfflineCopyPath(const FilePort& files);
// The folder of the copies beside the list, with its trailing separator.
std::string OfflineCopyFolder(std::string_view listPath);

struct OfflineCopy {
  std::string folder;            // the shared folder the library came from, UTF-8
  std::vector<FolderFile> files;  // the versions the copies hold
  friend bool operator==(const OfflineCopy&, const OfflineCopy&) = default;
};

std::string WriteOfflineCopy(const OfflineCopy& copy);

// None when the bytes are no such document. A record without a name that
// IsLibraryFileName takes is passed over.
std::optional<OfflineCopy> ReadOfflineCopy(std::string_view bytes);

}  // namespace qs
