// Arbitrary bytes as Settings.xml: the reader must either fill the model or
// refuse the file with a clear message, and never crash, hang or overflow.
// What it read must also survive a save and a second load unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/pugixml/pugixml_reader.h"
#include "settings/field_codec.h"
#include "settings_document_check.h"

using qs::fuzz::Check;

namespace {

void FuzzDocument(const std::string& bytes) {
  qs::PugiXmlReader reader;
  Check(qs::fuzz::CheckSettingsDocument(reader, bytes).empty());
}

// The field routines against the two steps they stand for.
void FuzzCodec(std::string_view bytes) {
  Check(qs::DecodeField(bytes) == qs::XorDecode(qs::Base64LeDecode(bytes), qs::kFieldKey));
  const std::string encoded = qs::EncodeField(bytes);
  Check(encoded == qs::Base64LeEncode(qs::XorEncode(bytes, qs::kFieldKey)));
  Check(qs::DecodeField(encoded) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  FuzzDocument(bytes);
  FuzzCodec(bytes);
  return 0;
}
