// What every document must give, whichever XML reader parses it: the model
// filled, or the file refused with a message; and what was read survives a
// save and a second load unchanged. The fuzzer holds the pugixml reader to
// it; the corpus replay under Wine holds the exe's XmlLite reader to it.
#pragma once

#include <string>

#include "model/entry_model.h"
#include "model/handler_error.h"
#include "platform/xml_reader.h"
#include "settings/settings_file.h"

namespace qs::fuzz {

// Empty when the document behaved; otherwise what went wrong.
inline std::string CheckSettingsDocument(XmlReaderPort& reader, const std::string& bytes) {
  XmlParseResult parsed = reader.Parse(bytes);
  if (!parsed.ok) return parsed.error.empty() ? "refused without a message" : "";
  EntryModel model;
  try {
    ReadSettingsTree(parsed.root, model);
  } catch (const HandlerError& e) {
    return e.what()[0] == '\0' ? "refused by the settings reader without a message" : "";
  }

  XmlParseResult again = reader.Parse(WriteSettingsXml(model));
  if (!again.ok) return "its own save does not parse";
  EntryModel reloaded;
  try {
    ReadSettingsTree(again.root, reloaded);
  } catch (const HandlerError&) {
    return "its own save does not load";
  }
  const bool same = model.Rows() == reloaded.Rows() && model.Groups() == reloaded.Groups() &&
                    model.options() == reloaded.options();
  return same ? "" : "its own save loads as another model";
}

}  // namespace qs::fuzz
