#include "library/shared_library.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

#include "activation/abbreviation_rules.h"
#include "exchange/text_decoding.h"
#include "expansion/stored_text.h"
#include "exchange/import_merge.h"
#include "exchange/json_exchange.h"
#include "library/entry_fields.h"
#include "library/json_walker.h"
#include "model/ascii_case.h"
#include "model/cp1251.h"
#include "model/text_fold.h"
#include "model/trim.h"

namespace qs {

namespace {

constexpr std::string_view kExtension = ".json";

std::string Stored(std::string_view shown) { return StoredFromExchanged(shown); }

enum class ExportRole { Top, Skipped, Document, Groups, Entries, Entry };

// The export format's document as an import takes it: "entries" a list
// whose records are objects with "menu" and "text" and every field a
// string, null (none) or absent; "groups" a list whose strings count. A key
// given twice counts with its last value, as in a document tree.
class ExportReader final : public JsonWalker<ExportRole> {
 public:
  using Role = ExportRole;

  ExchangeList list;
  bool hasEntries = false;

 private:
  enum class Member { Other, Groups, Entries, Field };
  // A field's last value: none yet, a text, or one no entry has.
  enum class Field : unsigned char { Absent, Taken, Wrong };

  void Key(Role object, std::string& key) override {
    if (object == Role::Document) {
      member_ = key == "entries" ? Member::Entries : key == "groups" ? Member::Groups : Member::Other;
    } else {
      field_ = EntryFieldOf(key);
      member_ = field_ ? Member::Field : Member::Other;
    }
  }

  Role Opened(Role parent, bool isObject) override {
    switch (parent) {
      case Role::Top:
        return isObject ? Role::Document : Role::Skipped;
      case Role::Document:
        Replace();
        if (isObject || member_ == Member::Other) return Role::Skipped;
        if (member_ == Member::Groups) return Role::Groups;
        hasEntries = true;
        return Role::Entries;
      case Role::Entries:
        if (!isObject) return Role::Skipped;
        entry_ = {};
        fields_ = {};
        return Role::Entry;
      case Role::Entry:
        Set(Field::Wrong);
        return Role::Skipped;
      default:
        return Role::Skipped;
    }
  }

  void Closed(Role role) override {
    if (role != Role::Entry) return;
    if (fields_[0] == Field::Absent || fields_[1] == Field::Absent) return;
    if (std::find(fields_.begin(), fields_.end(), Field::Wrong) != fields_.end()) return;
    DropControlCharacters(entry_);
    if (HasMenuAndText(entry_)) list.entries.push_back(std::move(entry_));
  }

  void Value(Role parent, JsonScalar value) override {
    if (parent == Role::Document) {
      Replace();
    } else if (parent == Role::Groups && value.kind == JsonScalar::Kind::String) {
      DropControlCharacters(*value.text);
      list.groups.push_back(std::move(*value.text));
    } else if (parent == Role::Entry) {
      if (member_ != Member::Field) return;
      std::string* text = &EntryFieldText(entry_, *field_);
      if (value.kind == JsonScalar::Kind::String) {
        *text = std::move(*value.text);
        Set(Field::Taken);
      } else if (value.kind == JsonScalar::Kind::Null) {
        text->clear();
        Set(Field::Taken);
      } else {
        Set(Field::Wrong);
      }
    }
  }

  // A member of the document given again: its earlier value no longer counts.
  void Replace() {
    if (member_ == Member::Entries) {
      list.entries.clear();
      hasEntries = false;
    } else if (member_ == Member::Groups) {
      list.groups.clear();
    }
  }

  void Set(Field state) {
    if (member_ == Member::Field) fields_[*field_] = state;
  }

  Member member_ = Member::Other;
  std::optional<std::size_t> field_;  // the entry's field of the member, when it is one
  ExchangeEntry entry_;
  std::array<Field, kEntryFieldCount> fields_{};
};

std::string SortKey(const SharedFile& file) {
  std::string key;
  AppendFolded(key, file.storedName);
  return key;
}

}  // namespace

bool SameStamp(const FolderFile& a, const FolderFile& b) {
  return a.name == b.name && a.lastWrite == b.lastWrite && a.size == b.size;
}

bool operator==(const SharedFile& a, const SharedFile& b) {
  return SameStamp(a.stamp, b.stamp) && a.shownName == b.shownName &&
         a.storedName == b.storedName && a.groups == b.groups && a.entries == b.entries;
}

bool IsLibraryFileName(std::string_view name) {
  return name.size() > kExtension.size() &&
         EqualsAsciiNoCase(name.substr(name.size() - kExtension.size()), kExtension);
}

bool LibraryOrder(const SharedFile& a, const SharedFile& b) {
  const std::string ka = SortKey(a);
  const std::string kb = SortKey(b);
  if (ka != kb) return ka < kb;
  return a.stamp.name < b.stamp.name;
}

SharedFile SharedFileOf(const FolderFile& stamp, const ExchangeList& list) {
  SharedFile file;
  file.stamp = stamp;
  file.shownName = stamp.name;
  if (IsLibraryFileName(file.shownName)) file.shownName.resize(file.shownName.size() - kExtension.size());
  file.storedName = StoredFromUtf8(file.shownName);

  std::unordered_set<std::string> known{std::string(NoGroupName())};
  auto addGroup = [&](std::string name) {
    if (name.empty() || !known.insert(name).second) return;
    file.groups.push_back(std::move(name));
  };
  for (const std::string& group : list.groups) addGroup(Stored(group));

  file.entries.reserve(list.entries.size());
  for (const ExchangeEntry& e : list.entries) {
    std::string group = Stored(e.group);
    if (group.empty()) group = NoGroupName();
    std::string abbreviation = Stored(e.abbreviation);
    // One the entry editor would refuse could never be typed.
    if (!abbreviation.empty() &&
        CheckAbbreviation(AbbreviationCharacters(abbreviation)) != AbbreviationFault::None) {
      abbreviation.clear();
    }
    addGroup(group);
    file.entries.push_back(
        TextEntry{Stored(e.menu), Stored(e.text), std::move(group), std::move(abbreviation)});
  }
  return file;
}

namespace {

SharedFileRead TakeExport(const FolderFile& stamp, const ExportReader& reader) {
  SharedFileRead read;
  if (!reader.hasEntries) {
    read.error = "в файле нет списка записей «entries»"_cp1251;
    return read;
  }
  read.ok = true;
  read.file = SharedFileOf(stamp, reader.list);
  return read;
}

}  // namespace

SharedFileRead ReadSharedFile(const FolderFile& stamp, std::string_view bytes) {
  SharedFileRead read;
  // A file without a zero byte that the JSON reader takes as it stands is
  // UTF-8 (the reader checks every string's bytes, and any other byte
  // outside ASCII breaks the syntax), so TextOfFile would give back the
  // same text: the library's files are read without a pass to tell their
  // encoding, nor a copy. The reader ends the text at a zero byte, unseen
  // bytes after it may be no UTF-8, and such a file is read as before.
  if (ExportReader reader; bytes.find('\0') == std::string_view::npos && reader.Walk(bytes).ok) {
    return TakeExport(stamp, reader);
  }
  const std::optional<std::string> text = TextOfFile(bytes);
  if (!text) {
    read.error = "не удалось определить кодировку файла"_cp1251;
    return read;
  }
  ExportReader reader;
  const JsonWalkResult walk = reader.Walk(*text);
  if (!walk.ok) {
    read.error = "это не JSON: ошибка разбора"_cp1251;
    if (walk.errorByte) {
      read.error += ", ";
      read.error += JsonErrorPlace(*text, *walk.errorByte);
    }
    return read;
  }
  return TakeExport(stamp, reader);
}

}  // namespace qs
