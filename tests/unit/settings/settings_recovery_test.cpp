// What a save cut short leaves beside Settings.xml, and what the next start
// makes of it.
#include "settings/settings_recovery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "model/cp1251.h"
#include "settings/settings_file.h"

namespace qs {
namespace {

using test::EventLog;
using test::FakeFiles;

TEST(ReplaceLeftover, OnlyTheTemporaryFilesOfTheTargetMatch) {
  struct Case {
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"Settings.xml.4242-0.tmp", true},
      {"Settings.xml.1-17.tmp", true},
      {"settings.XML.4242-0.TMP", true},  // Windows names ignore letter case
      {"Settings.xml", false},
      {"Settings.xml.bad", false},
      {"Settings.xml.tmp", false},
      {"Settings.xml.4242.tmp", false},
      {"Settings.xml.4242-.tmp", false},
      {"Settings.xml.-0.tmp", false},
      {"Settings.xml.42a-0.tmp", false},
      {"Settings.xml.1-2-3.tmp", false},
      {"Settings.xml.1-2.tmp.txt", false},
      {"Settings.xml.backup.tmp", false},
      {"Other.xml.1-2.tmp", false},
      {"Settings.xml1-2.tmp", false},
      {"rf5A3B.tmp", false},  // the system's own, from another program's ReplaceFile
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsReplaceLeftover("Settings.xml", c.name), c.matches) << c.name;
  }
}

const std::string kFolder = "C:\\Quip Stream\\";
const std::string kPath = kFolder + "Settings.xml";

std::string Document(const std::string& menuText) {
  EntryModel model;
  model.AppendEntry(menuText, "text", std::string(NoGroupName()));
  model.options().hotkey = 0xC04B;
  return WriteSettingsXml(model);
}

// A leftover: its name after "Settings.xml.", its bytes and its write time.
struct Leftover {
  std::string suffix;
  std::string bytes;
  std::int64_t lastWrite = 0;
};

struct Case {
  const char* name;
  std::optional<std::string> settings;  // Settings.xml before; none: missing
  std::vector<Leftover> leftovers;
  bool failWrites;
  bool restored;
  std::optional<std::string> settingsAfter;
  std::map<std::string, std::string> kept;  // leftovers that stay: suffix, bytes
};

TEST(RecoverSettingsFolder, RestoresAMissingFileFromACompleteLeftoverAndClearsTheRest) {
  const std::string oldDoc = Document("old");
  const std::string newDoc = Document("new");
  const std::string newest = Document("newest");
  const std::string cut = newDoc.substr(0, newDoc.size() / 2);
  const Case cases[] = {
      {"nothing left over", oldDoc, {}, false, false, oldDoc, {}},
      {"a save cut short before its rename: the old file stands",
       oldDoc, {{"10-0.tmp", newDoc, 5}, {"9-3.tmp", cut, 4}}, false, false, oldDoc, {}},
      {"a first save cut short after its write",
       std::nullopt, {{"10-0.tmp", newDoc, 5}}, false, true, newDoc, {}},
      {"a half-written leftover is no settings file",
       std::nullopt, {{"10-0.tmp", cut, 5}, {"11-0.tmp", "", 6}}, false, false, std::nullopt, {}},
      {"the newest complete one wins, whatever the names",
       std::nullopt,
       {{"2-0.tmp", newDoc, 5}, {"1-0.tmp", newest, 9}, {"3-0.tmp", cut, 12}},
       false, true, newest, {}},
      {"one that cannot be put in place is kept",
       std::nullopt, {{"10-0.tmp", newDoc, 5}, {"9-0.tmp", cut, 4}}, true, false, std::nullopt,
       {{"10-0.tmp", newDoc}}},
  };
  PugiXmlReader xml;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventLog log;
    FakeFiles files(log);
    files.folder = kFolder;
    if (c.settings) files.files[kPath] = *c.settings;
    for (const Leftover& leftover : c.leftovers) {
      files.files[kPath + "." + leftover.suffix] = leftover.bytes;
      files.lastWrite[kPath + "." + leftover.suffix] = leftover.lastWrite;
    }
    // Files of the user's, and of the program's other kinds, stay.
    const std::map<std::string, std::string> others = {
        {kPath + ".bad", "broken"},
        {kPath + ".backup.tmp", "mine"},
        {kFolder + "quipstream.exe", "MZ"},
        {kFolder + "old\\Settings.xml.1-0.tmp", "in a subfolder"},
    };
    files.files.insert(others.begin(), others.end());
    files.failWrites = c.failWrites;

    EXPECT_EQ(RecoverSettingsFolder(files, xml).restored, c.restored);

    std::map<std::string, std::string> expected = others;
    if (c.settingsAfter) expected[kPath] = *c.settingsAfter;
    // The only complete copy of the settings the user saved last.
    for (const auto& [suffix, bytes] : c.kept) expected[kPath + "." + suffix] = bytes;
    EXPECT_EQ(files.files, expected);
  }
}

TEST(RecoverSettingsFolder, LeavesAFolderInPlaceOfTheFileToTheLoad) {
  EventLog log;
  FakeFiles files(log);
  files.folder = kFolder;
  files.folders.insert(kPath);
  files.files[kPath + ".7-0.tmp"] = Document("new");
  PugiXmlReader xml;
  EXPECT_FALSE(RecoverSettingsFolder(files, xml).restored);
  EXPECT_EQ(log, (EventLog{"Remove " + kPath + ".7-0.tmp"}));
}

}  // namespace
}  // namespace qs
