// Settings.xml after a save that was cut short (a crash, a forced shut-down,
// a power cut): its temporary file may be left beside it.
#pragma once

#include "platform/files.h"
#include "platform/xml_reader.h"

namespace qs {

struct SettingsRecovery {
  bool restored = false;  // a leftover became Settings.xml
};

// Removes the leftovers of saves beside Settings.xml. When Settings.xml is
// missing, the newest leftover that reads without error becomes
// Settings.xml first; one that cannot be put in place is kept.
SettingsRecovery RecoverSettingsFolder(FilePort& files, XmlReaderPort& xml);

}  // namespace qs
