#include "app/shared_entries.h"

#include <map>
#include <utility>

#include "expansion/stored_text.h"
#include "library/abbreviation_clashes.h"
#include "library/offline_copy.h"
#include "model/cp1251.h"
#include "model/trim.h"

namespace qs {

void SharedEntries::Follow(std::string_view storedFolder) {
  const std::string path = ShownFromStored(TrimView(storedFolder));
  if (follower_ && path == folder_path_) return;
  folder_path_ = path;
  changedFiles_.clear();
  follower_.reset();
  if (!path.empty()) follower_.emplace(folder_, files_, path, OfflineCopyPath(files_));
}

SharedEntries::Tick SharedEntries::Look() {
  Tick tick;
  if (!follower_) return tick;
  LibraryLook look = follower_->Look();
  tick.changed = look.changed;
  changedFiles_.insert(look.changedFiles.begin(), look.changedFiles.end());
  for (const LibraryProblem& problem : look.problems) {
    tick.messages.push_back(std::string("Файл общей папки «"_cp1251) + Utf8ToCp1251(problem.file) +
                            std::string("» не читается, его записи остались прежними: "_cp1251) +
                            problem.reason);
  }
  if (!look.offlineCopyError.empty()) {
    tick.messages.push_back(
        std::string("Не удалось сохранить копию записей общей папки: "_cp1251) +
        look.offlineCopyError);
  }
  return tick;
}

std::vector<TextEntry> SharedEntries::Rows() const {
  std::vector<TextEntry> rows;
  if (!follower_) return rows;
  for (const SharedFile& file : follower_->library().files) {
    for (TextEntry entry : file.entries) {
      entry.sharedFile = file.storedName;
      rows.push_back(std::move(entry));
    }
  }
  return rows;
}

std::vector<SharedMenuSection> SharedEntries::Sections() const {
  std::vector<SharedMenuSection> sections;
  if (!follower_) return sections;
  for (const SharedFile& file : follower_->library().files) {
    sections.push_back({file.storedName, file.groups});
  }
  return sections;
}

std::vector<std::string> SharedEntries::TakeClashMessages(const std::vector<TextEntry>& rows) {
  std::vector<std::string> messages;
  if (!follower_ || changedFiles_.empty()) return messages;
  std::vector<TextEntry> own;
  for (const TextEntry& row : rows) {
    if (row.IsOwnEntry()) own.push_back(row);
  }
  const SharedLibrary& library = follower_->library();
  std::map<std::size_t, std::string> taken;  // file -> its silent abbreviations
  for (const AbbreviationClash& clash : FindAbbreviationClashes(library, own)) {
    if (clash.ownerFile || !changedFiles_.count(library.files.at(clash.file).stamp.name)) continue;
    std::string& list = taken[clash.file];
    if (!list.empty()) list += ", ";
    list += clash.abbreviation;
  }
  changedFiles_.clear();
  for (const auto& [file, list] : taken) {
    messages.push_back(std::string("Сокращения из «"_cp1251) + library.files[file].storedName +
                       std::string("» уже есть в ваших записях и раскрываются по-вашему: "_cp1251) +
                       list);
  }
  return messages;
}

}  // namespace qs
