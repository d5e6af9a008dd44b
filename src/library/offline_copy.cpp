#include "library/offline_copy.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "library/json_walker.h"
#include "library/shared_library.h"

namespace qs {

namespace {

using Json = nlohmann::ordered_json;

enum class CopyRole { Top, Skipped, Copy, Files, File };

// The list as this program writes it; a member of another kind than it
// writes is passed over, and a record without a library file's name with it.
class CopyReader final : public JsonWalker<CopyRole> {
 public:
  using Role = CopyRole;

  OfflineCopy copy;
  bool hasFiles = false;

 private:
  enum class Member { Other, Folder, Files, Name, LastWrite, Size };

  void Key(Role object, std::string& key) override {
    if (object == Role::Copy) {
      member_ = key == "folder" ? Member::Folder : key == "files" ? Member::Files : Member::Other;
    } else {
      member_ = key == "file"        ? Member::Name
                : key == "lastWrite" ? Member::LastWrite
                : key == "size"      ? Member::Size
                                     : Member::Other;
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
        return Role::File;
      default:
        return Role::Skipped;
    }
  }

  void Closed(Role role) override {
    if (role == Role::File && IsLibraryFileName(stamp_.name)) copy.files.push_back(stamp_);
  }

  void Value(Role parent, JsonScalar value) override {
    if (value.kind == JsonScalar::Kind::Integer && parent == Role::File) {
      if (member_ == Member::LastWrite) stamp_.lastWrite = value.integer;
      if (member_ == Member::Size && value.integer >= 0) {
        stamp_.size = static_cast<std::uint64_t>(value.integer);
      }
      return;
    }
    if (value.kind != JsonScalar::Kind::String) return;
    if (parent == Role::Copy && member_ == Member::Folder) copy.folder = std::move(*value.text);
    if (parent == Role::File && member_ == Member::Name) stamp_.name = std::move(*value.text);
  }

  Member member_ = Member::Other;
  FolderFile stamp_;
};

}  // namespace

std::string OfflineCopyPath(const FilePort& files) {
  return files.ExecutableFolder() + kOfflineCopyFileName;
}

std::string OfflineCopyFolder(std::string_view listPath) {
  const std::size_t slash = listPath.find_last_of("\\/");
  const std::string_view parent =
      slash == std::string_view::npos ? std::string_view() : listPath.substr(0, slash + 1);
  return std::string(parent) + kOfflineCopyFolderName + "\\";
}

std::string WriteOfflineCopy(const OfflineCopy& copy) {
  Json files = Json::array();
  for (const FolderFile& file : copy.files) {
    Json record = Json::object();
    record["file"] = file.name;
    record["lastWrite"] = file.lastWrite;
    record["size"] = file.size;
    files.push_back(std::move(record));
  }
  Json document = Json::object();
  document["folder"] = copy.folder;
  document["files"] = std::move(files);
  // Characters as themselves; a name that is no UTF-8 must not lose the
  // whole list.
  return document.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<OfflineCopy> ReadOfflineCopy(std::string_view bytes) {
  CopyReader reader;
  if (!reader.Walk(bytes).ok || !reader.hasFiles) return std::nullopt;
  return std::move(reader.copy);
}

}  // namespace qs
