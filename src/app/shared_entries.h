// The shared library as the main window holds it: the follower of the
// folder the options name, the library's entries as read-only rows of the
// model, the submenus they go in, and what the user is told about it.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "activation/snippet_menu.h"
#include "library/library_follower.h"
#include "model/entry_model.h"
#include "platform/files.h"
#include "platform/shared_folder.h"

namespace qs {

class SharedEntries {
 public:
  SharedEntries(SharedFolderPort& folder, FilePort& files) : folder_(folder), files_(files) {}

  // Follows the folder the options name (stored form; empty: none). A new
  // folder starts afresh: its offline copy, if any, is read at once.
  void Follow(std::string_view storedFolder);
  bool following() const { return follower_.has_value(); }

  struct Tick {
    bool changed = false;               // Rows() and sections() are new
    std::vector<std::string> messages;  // balloons to show now, Windows-1251
  };
  // One look at the folder: takes a finished look, asks for the next.
  Tick Look();

  // The library's entries in its order, each naming its file.
  std::vector<TextEntry> Rows() const;
  std::vector<SharedMenuSection> Sections() const;

  // The files changed since the last call whose abbreviations the user's
  // own entries already use: one message per file, naming them.
  std::vector<std::string> TakeClashMessages(const std::vector<TextEntry>& rows);

 private:
  SharedFolderPort& folder_;
  FilePort& files_;
  std::string folder_path_;
  std::optional<LibraryFollower> follower_;
  std::set<std::string> changedFiles_;  // as listed, since the clashes were last told
};

}  // namespace qs
