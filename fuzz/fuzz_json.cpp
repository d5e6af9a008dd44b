// Arbitrary bytes as a JSON file to import: the reader must never crash,
// hang or let an exception out (whatever the JSON library throws becomes
// the reader's error); every entry it gives must have a menu text and a
// text; and an export of what it read must read back as the same entries.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "exchange/json_exchange.h"
#include "exchange/text_decoding.h"
#include "fuzz_check.h"

using qs::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> text = qs::TextOfFile(bytes);
  if (!text) return 0;
  const qs::JsonRead read = qs::ReadJson(*text);
  Check(read.ok == read.error.empty());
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
