#include "library/offline_copy.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "expansion/stored_text.h"
#include "library/entry_fields.h"
#include "library/json_walker.h"

namespace qs {

namespace {

using Json = nlohmann::ordered_json;

enum class CopyRole { Top, Skipped, Copy, Files, File, Groups, Entries, Entry };

// The copy as this program writes it; a member of another kind than it
// writes is passed over, and a file record without a library file's name
// with it.
class CopyReader final : public JsonWalker<CopyRole> {
 public:
  using Role = CopyRole;

  OfflineCopy copy;
  bool hasFiles = false;

 private:
  enum class Member { Other, Folder, Files, Name, LastWrite, Size, Groups, Entries, Field };

  void Key(Role object, std::string& key) override {
    switch (object) {
      case Role::Copy:
        member_ = key == "folder" ? Member::Folder : key == "files" ? Member::Files : Member::Other;
        return;
      case Role::File:
        member_ = key == "file"        ? Member::Name
                  : key == "lastWrite" ? Member::LastWrite
                  : key == "size"      ? Member::Size
                  : key == "groups"    ? Member::Groups
                  : key == "entries"   ? Member::Entries
                                       : Member::Other;
        return;
      default:
        field_ = EntryFieldOf(key);
        member_ = field_ ? Member::Field : Member::Other;
    }
  }

  Role Opened(Role parent, bool isObject) override {
    switch (parent) {
      case Role::Top:
        return isObject ? Role::Copy : Role::Skipped;
      case Role::Copy:
        if (isObject || member_ != Member::Files) return Role::Skipped;
        hasFiles = true;
        return Role::Files;
      case Role::Files:
        if (!isObject) return Role::Skipped;
        stamp_ = {};
        list_ = {};
        return Role::File;
      case Role::File:
        if (isObject) return Role::Skipped;
        return member_ == Member::Groups    ? Role::Groups
               : member_ == Member::Entries ? Role::Entries
                                            : Role::Skipped;
      case Role::Entries:
        if (!isObject) return Role::Skipped;
        list_.entries.emplace_back();
        return Role::Entry;
      default:
        return Role::Skipped;
    }
  }

  void Closed(Role role) override {
    if (role == Role::File && IsLibraryFileName(stamp_.name)) {
      copy.library.files.push_back(SharedFileOf(stamp_, list_));
    }
  }

  void Value(Role parent, JsonScalar value) override {
    const bool isString = value.kind == JsonScalar::Kind::String;
    if (parent == Role::Groups) {
      if (isString) list_.groups.push_back(std::move(*value.text));
      return;
    }
    if (value.kind == JsonScalar::Kind::Integer) {
      if (parent == Role::File && member_ == Member::LastWrite) stamp_.lastWrite = value.integer;
      if (parent == Role::File && member_ == Member::Size && value.integer >= 0) {
        stamp_.size = static_cast<std::uint64_t>(value.integer);
      }
      return;
    }
    if (!isString) return;
    std::string* text = nullptr;
    if (parent == Role::Copy && member_ == Member::Folder) text = &copy.folder;
    if (parent == Role::File && member_ == Member::Name) text = &stamp_.name;
    if (parent == Role::Entry && member_ == Member::Field) {
      text = &EntryFieldText(list_.entries.back(), *field_);
    }
    if (text) *text = std::move(*value.text);
  }

  Member member_ = Member::Other;
  std::optional<std::size_t> field_;  // the entry's field of the member, when it is one
  FolderFile stamp_;
  ExchangeList list_;
};

Json FileRecord(const SharedFile& file) {
  Json groups = Json::array();
  for (const std::string& group : file.groups) groups.push_back(ShownFromStored(group));
  Json entries = Json::array();
  for (const TextEntry& e : file.entries) {
    Json entry = Json::object();
    entry["menu"] = ShownFromStored(e.shorttext);
    entry["text"] = ShownFromStored(e.longtext);
    entry["group"] = ShownFromStored(e.group.value_or(std::string()));
    entry["abbreviation"] = ShownFromStored(e.abbreviation);
    entries.push_back(std::move(entry));
  }
  Json record = Json::object();
  record["file"] = file.stamp.name;
  record["lastWrite"] = file.stamp.lastWrite;
  record["size"] = file.stamp.size;
  record["groups"] = std::move(groups);
  record["entries"] = std::move(entries);
  return record;
}

}  // namespace

std::string OfflineCopyPath(const FilePort& files) {
  return files.ExecutableFolder() + kOfflineCopyFileName;
}

std::string WriteOfflineCopy(const OfflineCopy& copy) {
  Json files = Json::array();
  for (const SharedFile& file : copy.library.files) files.push_back(FileRecord(file));
  Json document = Json::object();
  document["folder"] = copy.folder;
  document["files"] = std::move(files);
  // Characters as themselves; a name that is no UTF-8 must not lose the
  // whole copy.
  return document.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<OfflineCopy> ReadOfflineCopy(std::string_view bytes) {
  CopyReader reader;
  if (!reader.Walk(bytes).ok || !reader.hasFiles) return std::nullopt;
  std::sort(reader.copy.library.files.begin(), reader.copy.library.files.end(), LibraryOrder);
  return std::move(reader.copy);
}

}  // namespace qs
