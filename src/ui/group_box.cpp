#include "ui/group_box.h"

#include "expansion/stored_text.h"

namespace qs {

// Matching is done here rather than by the box: a combo box's own search
// (CB_FINDSTRINGEXACT) ignores letter case, and groups differ by case.
bool SelectGroupItem(GroupBox& box, std::string_view utf8) {
  for (std::size_t i = 0; i < box.GroupItemCount(); ++i) {
    if (box.GroupItem(i) == utf8) {
      box.SelectGroupIndex(i);
      return true;
    }
  }
  return false;
}

std::string SelectedGroupItem(const GroupBox& box) {
  const auto index = box.SelectedGroupIndex();
  return index ? box.GroupItem(*index) : std::string();
}

// The box shows names in their shown form, where a tag written by hand with
// small letters or a leading zero ("[U+1f600]", "[U+02713]") looks the same
// as the one the program writes; the group list's own bytes keep the entry
// in its group.
std::string SelectedGroupName(const GroupBox& box, const std::vector<std::string>& groups) {
  const std::string shown = SelectedGroupItem(box);
  for (const auto& group : groups) {
    if (ShownFromStored(group) == shown) return group;
  }
  return StoredFromUtf8(shown);
}

}  // namespace qs
