#include "platform/files.h"

#include "model/ascii_case.h"

namespace qs {

namespace {

// Consumes one or more decimal digits.
bool SkipDigits(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  text.remove_prefix(n);
  return n > 0;
}

bool SkipNoCase(std::string_view& text, std::string_view prefix) {
  if (text.size() < prefix.size() || !EqualsAsciiNoCase(text.substr(0, prefix.size()), prefix)) {
    return false;
  }
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

bool IsReplaceLeftover(std::string_view targetName, std::string_view name) {
  return SkipNoCase(name, targetName) && SkipNoCase(name, ".") && SkipDigits(name) &&
         SkipNoCase(name, "-") && SkipDigits(name) && EqualsAsciiNoCase(name, ".tmp");
}

}  // namespace qs
