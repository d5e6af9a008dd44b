#include "ui/shown_group.h"

#include "expansion/stored_text.h"

namespace qs {

std::string ShownGroup(const TextEntry& entry) {
  if (!entry.group) return {};
  if (!entry.IsShared()) return ShownFromStored(*entry.group);
  const std::string file = ShownFromStored(entry.sharedFile);
  return *entry.group == NoGroupName() ? file : file + " / " + ShownFromStored(*entry.group);
}

}  // namespace qs
