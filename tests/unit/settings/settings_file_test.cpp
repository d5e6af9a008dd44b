#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "fakes/fake_platform.h"
#include "fixtures/settings/fixture_expectations.h"
#include "model/cp1251.h"

namespace qs {
namespace {

using test::EventLog;
using test::FakeFiles;

const std::string kFolder = "C:\\Program Files\\Quipstream\\";
const std::string kPath = kFolder + "Settings.xml";
const std::string kBadPath = kPath + ".bad";

bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() { files.folder = kFolder; }
  EventLog log;
  FakeFiles files{log};
  PugiXmlReader xml;
};

EntryModel Sample() {
  EntryModel m;
  m.AppendEntry(std::string("Привет"_cp1251), "Hello,\r\nworld", std::string(NoGroupName()));
  m.AppendEntry("addr", "Main St. 1", std::string("Работа"_cp1251));
  m.AppendGroup(std::string("Работа"_cp1251));
  m.options() = {49227, true, false};
  return m;
}

TEST_F(SettingsFileTest, TheFileLivesBesideTheExecutable) {
  EXPECT_EQ(SettingsPath(files), kPath);
}

TEST_F(SettingsFileTest, SaveThenLoadGivesTheSameModel) {
  const EntryModel saved = Sample();
  ASSERT_TRUE(SaveSettingsFile(files, saved).ok);
  EXPECT_EQ(files.files.at(kPath), WriteSettingsXml(saved));

  EntryModel loaded;
  const LoadResult result = ReadSettingsFile(files, xml, loaded);
  EXPECT_EQ(result.status, LoadStatus::Loaded);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(loaded.Rows(), saved.Rows());
  EXPECT_EQ(loaded.Groups(), saved.Groups());
  EXPECT_EQ(loaded.options(), saved.options());
}

TEST_F(SettingsFileTest, SaveReplacesTheFileInOneStep) {
  files.files[kPath] = "old";
  ASSERT_TRUE(SaveSettingsFile(files, Sample()).ok);
  EXPECT_EQ(log, (EventLog{"Replace " + kPath}));
}

// Every way a save can fail: the file stays as it was, and the message
// names it, says why and speaks of the previous file only when there was one.
TEST_F(SettingsFileTest, AFailedSaveLeavesThePreviousFileAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(FakeFiles&)> arrange;
    std::string_view reason;  // Windows-1251
    bool previousFile;
  };
  const Case cases[] = {
      {"a write refused by the system", [](FakeFiles& f) { f.failWrites = true; },
       "access denied", true},
      {"a first save refused", [](FakeFiles& f) { f.files.clear(); f.failWrites = true; },
       "access denied", false},
      {"a read-only file", [](FakeFiles& f) { f.readOnly.insert(kPath); },
       "файл доступен только для чтения"_cp1251, true},
      {"a folder in its place",
       [](FakeFiles& f) { f.files.clear(); f.folders.insert(kPath); },
       "это папка, а не файл"_cp1251, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventLog caseLog;
    FakeFiles f(caseLog);
    f.folder = kFolder;
    f.files[kPath] = "previous contents";
    c.arrange(f);
    const std::map<std::string, std::string> before = f.files;

    const FileResult result = SaveSettingsFile(f, Sample());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(f.files, before);
    const std::string expected =
        std::string("Не удалось сохранить настройки в файл «"_cp1251) + Utf8ToCp1251(kPath) +
        std::string("»: "_cp1251) + std::string(c.reason) + "." +
        (c.previousFile ? std::string(" Прежний файл настроек остался без изменений."_cp1251) : "");
    EXPECT_EQ(result.error, expected) << Cp1251ToUtf8(result.error);
  }
}

// A read-only file is refused before anything is written.
TEST_F(SettingsFileTest, AReadOnlyFileIsNotEvenTried) {
  files.files[kPath] = "previous contents";
  files.readOnly.insert(kPath);
  EXPECT_FALSE(SaveSettingsFile(files, Sample()).ok);
  EXPECT_TRUE(log.empty()) << log.front();
}

// Only a path with nothing at it is the first configuration.
TEST_F(SettingsFileTest, SomethingInPlaceOfTheFileCountsAsPresent) {
  EXPECT_FALSE(SettingsFilePresent(files));
  files.files[kPath] = "x";
  EXPECT_TRUE(SettingsFilePresent(files));
  files.readOnly.insert(kPath);
  EXPECT_TRUE(SettingsFilePresent(files));
  files.files.clear();
  files.folders.insert(kPath);
  EXPECT_TRUE(SettingsFilePresent(files));
  files.folders.clear();
  files.unknown.insert(kPath);
  EXPECT_TRUE(SettingsFilePresent(files));
}

TEST_F(SettingsFileTest, AMissingFileLeavesTheModelAlone) {
  EntryModel model = Sample();
  const LoadResult result = ReadSettingsFile(files, xml, model);
  EXPECT_EQ(result.status, LoadStatus::Missing);
  EXPECT_EQ(model.Rows(), Sample().Rows());
  EXPECT_TRUE(log.empty());
}

// What cannot be read as a file fails with a message naming the path, and
// no copy is made: the file may be fine and only held by another program.
TEST_F(SettingsFileTest, AnUnreadableFileFailsWithoutACopy) {
  struct Case {
    const char* name;
    std::function<void(FakeFiles&)> arrange;
    std::string_view reason;
  };
  const Case cases[] = {
      {"a read refused", [](FakeFiles& f) { f.failReads = true; }, "cannot open"},
      {"a folder in its place", [](FakeFiles& f) { f.files.clear(); f.folders.insert(kPath); },
       "это папка, а не файл"_cp1251},
      {"a path the system will not tell about",
       [](FakeFiles& f) { f.files.clear(); f.unknown.insert(kPath); }, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventLog caseLog;
    FakeFiles f(caseLog);
    f.folder = kFolder;
    f.files[kPath] = WriteSettingsXml(Sample());
    c.arrange(f);
    EntryModel model;
    const LoadResult result = ReadSettingsFile(f, xml, model);
    EXPECT_EQ(result.status, LoadStatus::Failed);
    EXPECT_EQ(result.error, std::string("Не удалось прочитать файл настроек «"_cp1251) +
                                Utf8ToCp1251(kPath) + std::string("»: "_cp1251) +
                                std::string(c.reason) + ".")
        << Cp1251ToUtf8(result.error);
    EXPECT_EQ(model.RowCount(), 0u);
    EXPECT_TRUE(caseLog.empty()) << caseLog.front();
  }
}

// Every refused fixture: the load fails with a message naming the file and
// its copy, the copy holds the broken bytes, and nothing reached the model.
TEST_F(SettingsFileTest, ABrokenFileIsKeptAsBadAndReported) {
  const std::string folder = std::string(QS_FIXTURES_DIR) + "/settings";
  int refused = 0;
  for (const auto& expected : fixtures::LoadExpectations(folder + "/expected.txt")) {
    if (!expected.fails) continue;
    SCOPED_TRACE(expected.file);
    ++refused;
    const std::string bytes = fixtures::ReadFileBytes(folder + "/" + expected.file);
    files.files = {{kPath, bytes}};
    EntryModel model;
    const LoadResult result = ReadSettingsFile(files, xml, model);
    EXPECT_EQ(result.status, LoadStatus::Failed);
    EXPECT_TRUE(Contains(result.error, std::string("Файл настроек «"_cp1251) + Utf8ToCp1251(kPath)))
        << Cp1251ToUtf8(result.error);
    EXPECT_TRUE(Contains(result.error,
                         std::string("Его копия сохранена как «"_cp1251) + Utf8ToCp1251(kBadPath)))
        << Cp1251ToUtf8(result.error);
    EXPECT_EQ(files.files[kBadPath], bytes);
    EXPECT_EQ(files.files[kPath], bytes);
    EXPECT_EQ(model.RowCount(), 0u);
    EXPECT_EQ(model.GroupCount(), 1u);
    EXPECT_EQ(model.options(), Options{});
  }
  EXPECT_GT(refused, 0) << "expected.txt lists no refused fixture";
}

// Earlier copies of broken files are never overwritten: a broken file goes to
// the first free name, unless a copy already holds its very bytes.
TEST_F(SettingsFileTest, EveryBrokenFileKeepsItsOwnCopy) {
  const std::string broken = "<Config><Texts>";
  struct Case {
    const char* name;
    std::map<std::string, std::string> copiesBefore;  // suffix -> bytes
    std::set<std::string> folderSuffixes;
    std::string copiedTo;  // suffix of the copy the message names
    bool copies;           // false: an existing copy serves
  };
  const Case cases[] = {
      {"the first broken file", {}, {}, ".bad", true},
      {"another one before", {{".bad", "older"}}, {}, ".bad2", true},
      {"two before", {{".bad", "older"}, {".bad2", "old"}}, {}, ".bad3", true},
      {"a gap is filled", {{".bad2", "old"}}, {}, ".bad", true},
      {"a folder takes no copy", {}, {".bad"}, ".bad2", true},
      {"the same file again", {{".bad", broken}}, {}, ".bad", false},
      {"the same file kept second", {{".bad", "older"}, {".bad2", broken}}, {}, ".bad2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventLog caseLog;
    FakeFiles f(caseLog);
    f.folder = kFolder;
    f.files[kPath] = broken;
    for (const auto& [suffix, bytes] : c.copiesBefore) f.files[kPath + suffix] = bytes;
    for (const std::string& suffix : c.folderSuffixes) f.folders.insert(kPath + suffix);

    EntryModel model;
    const LoadResult result = ReadSettingsFile(f, xml, model);
    EXPECT_EQ(result.status, LoadStatus::Failed);
    EXPECT_TRUE(Contains(result.error, std::string("Его копия сохранена как «"_cp1251) +
                                           Utf8ToCp1251(kPath + c.copiedTo) +
                                           std::string("»."_cp1251)))
        << Cp1251ToUtf8(result.error);
    EXPECT_EQ(f.files[kPath + c.copiedTo], broken);
    for (const auto& [suffix, bytes] : c.copiesBefore) EXPECT_EQ(f.files[kPath + suffix], bytes);
    EXPECT_EQ(caseLog.size(), c.copies ? 1u : 0u);
  }
}

TEST_F(SettingsFileTest, ACopyThatCannotBeMadeIsReportedToo) {
  files.files[kPath] = "not xml";
  files.failWrites = true;
  EntryModel model;
  const LoadResult result = ReadSettingsFile(files, xml, model);
  EXPECT_EQ(result.status, LoadStatus::Failed);
  EXPECT_TRUE(Contains(result.error, "Сохранить его копию"_cp1251)) << Cp1251ToUtf8(result.error);
  EXPECT_TRUE(Contains(result.error, "cannot copy"));
  EXPECT_FALSE(files.Exists(kBadPath));
}

}  // namespace
}  // namespace qs
