// Arbitrary bytes as a JSON file to import: the reader must never crash,
// hang or let an exception out (whatever the JSON library throws becomes
// the reader's error); every entry it gives must have a menu text and a
// text; an export of what it read must read back as the same entries; and
// the shared folder's reader, which takes a UTF-8 file as it stands, must
// take every file as the import does.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "exchange/json_exchange.h"
#include "exchange/text_decoding.h"
#include "fuzz_check.h"
#include "library/shared_library.h"

using qs::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> text = qs::TextOfFile(bytes);
  const qs::FolderFile stamp{"f.json", 1, bytes.size()};
  const qs::SharedFileRead shared = qs::ReadSharedFile(stamp, bytes);
  if (!text) {
    Check(!shared.ok);
    return 0;
  }
  const qs::JsonRead read = qs::ReadJson(*text);
  Check(read.ok == read.error.empty());
  Check(shared.ok == read.ok);
  Check(shared.error == read.error);
  if (read.ok) Check(shared.file == qs::SharedFileOf(stamp, read.file.list));
  if (!read.ok) return 0;
  for (qs::ExchangeEntry entry : read.file.list.entries) {
    Check(qs::HasMenuAndText(entry));
    Check(qs::DropControlCharacters(entry) == 0);
  }

  const qs::JsonRead again = qs::ReadJson(qs::WriteJson(read.file.list));
  Check(again.ok);
  Check(again.file.list.entries == read.file.list.entries);
  Check(again.file.unread.count == 0);
  return 0;
}
