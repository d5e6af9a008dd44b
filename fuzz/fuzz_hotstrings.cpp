// Arbitrary bytes as an AutoHotkey script to import: the reader must never
// crash, hang or overflow; every entry it gives must have a menu text, a
// text and the menu text as its abbreviation, with line breaks only as
// CR LF and no other control character but tab; what it skipped must lie
// within the script's lines; and a script it refuses gives nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "exchange/hotstring_reader.h"
#include "exchange/text_decoding.h"
#include "fuzz_check.h"

using qs::fuzz::Check;

namespace {

bool OnlyCrLf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<std::string> decoded =
      qs::TextOfFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!decoded) return 0;
  const std::string& text = *decoded;
  const qs::ImportedFile file = qs::ReadHotstrings(text);
  const std::size_t lines = qs::SplitLines(text).size();
  if (file.unclosedAt != 0) {
    Check(file.unclosedAt <= lines);
    Check(file.list.entries.empty() && file.unread.count == 0);
    return 0;
  }
  for (qs::ExchangeEntry entry : file.list.entries) {
    Check(qs::HasMenuAndText(entry));
    Check(qs::DropControlCharacters(entry) == 0);
    Check(entry.abbreviation == entry.menu);
    Check(entry.group.empty());
    Check(OnlyCrLf(entry.text));
  }
  Check(file.unread.count <= lines);
  Check(file.unread.count == 0 || (file.unread.first >= 1 && file.unread.first <= lines));
  return 0;
}
