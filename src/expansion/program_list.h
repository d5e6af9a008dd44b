// A user's list of programs by executable name ("putty.exe; mstsc.exe"),
// as the settings window stores it: names separated by ";", compared
// without regard to letter case or the spaces around them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qs {

class ProgramList {
 public:
  ProgramList() = default;
  // `stored`: the list in its stored form (Windows-1251, characters beyond
  // it as [U+XXXX] tags).
  explicit ProgramList(std::string_view stored);

  bool empty() const { return names_.empty(); }
  // `executable` is a file name in UTF-8, as the system gives it; an empty
  // one (the system did not tell) is on no list.
  bool Contains(std::string_view executable) const;

 private:
  std::vector<std::u32string> names_;  // folded, blank ones left out
};

}  // namespace qs
