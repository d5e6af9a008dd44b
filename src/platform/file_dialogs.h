// The system's dialogs for choosing a file to open or to save as, and a
// folder. Texts and paths are UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qs {

// One line of the dialog's list of file kinds.
struct FileKind {
  std::string_view name;      // "Таблица CSV (*.csv)"
  std::string_view patterns;  // "*.csv", several separated by ";"
};

struct ChosenFile {
  std::string path;
  std::size_t kind = 0;  // the index of the kind in the list when the user chose
};

class FileDialogPort {
 public:
  virtual ~FileDialogPort() = default;
  // An existing file; none when the user cancelled.
  virtual std::optional<ChosenFile> ChooseFileToOpen(std::string_view title,
                                                     std::span<const FileKind> kinds) = 0;
  // A name to write to; a name typed without an extension gets the chosen
  // kind's, and an existing file is written over only once the user agreed.
  virtual std::optional<ChosenFile> ChooseFileToSave(std::string_view title,
                                                     std::span<const FileKind> kinds,
                                                     std::string_view suggestedName) = 0;
  // An existing folder (a local or UNC path), the chooser opening at
  // `initial` when that is one; none when the user cancelled.
  virtual std::optional<std::string> ChooseFolder(std::string_view title,
                                                  std::string_view initial) = 0;
};

}  // namespace qs
