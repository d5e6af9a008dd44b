#include "library/library_follower.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "fakes/fake_shared_folder.h"
#include "library/offline_copy.h"
#include "model/cp1251.h"

namespace qs {
namespace {

using test::EventLog;
using test::FakeFiles;
using test::FakeSharedFolder;
using Names = std::vector<std::string>;

const std::string kFolder = "\\\\server\\share\\Отдел";

// An export file of one entry per menu text, each text "<menu> text".
std::string ExportOf(std::vector<std::string> menus, std::string group = "") {
  std::string json = R"({"groups": [)" + (group.empty() ? "" : "\"" + group + "\"") +
                     R"(], "entries": [)";
  for (std::size_t i = 0; i < menus.size(); ++i) {
    if (i) json += ", ";
    json += R"({"menu": ")" + menus[i] + R"(", "text": ")" + menus[i] + R"( text", "group": ")" +
            group + R"("})";
  }
  return json + "]}";
}

const std::string kBroken = R"({"groups": [], "entries": [{"menu": "half)";

class LibraryFollowerTest : public ::testing::Test {
 protected:
  LibraryFollowerTest() { files.folder = "C:\\Quipstream\\"; }

  LibraryFollower& Follower() {
    if (!follower) follower = std::make_unique<LibraryFollower>(folder, files, kFolder, offlinePath);
    return *follower;
  }
  LibraryLook Look() { return Follower().Look(); }

  // The files' shown names and, for each, its menu texts in UTF-8.
  std::vector<std::pair<std::string, Names>> Shown() const {
    std::vector<std::pair<std::string, Names>> shown;
    for (const SharedFile& f : follower->library().files) {
      Names menus;
      for (const TextEntry& e : f.entries) menus.push_back(Cp1251ToUtf8(e.shorttext));
      shown.emplace_back(f.shownName, menus);
    }
    return shown;
  }

  // The folder's reads since the last call.
  Names Reads() {
    Names reads;
    for (const std::string& line : folder.log) {
      if (line.starts_with("Read ")) reads.push_back(line.substr(5));
    }
    folder.log.clear();
    return reads;
  }

  FakeSharedFolder folder;
  EventLog log;
  FakeFiles files{log};
  std::string offlinePath = "C:\\Quipstream\\SharedLibrary.json";
  std::string copies = "C:\\Quipstream\\SharedLibrary\\";
  std::unique_ptr<LibraryFollower> follower;
};

TEST_F(LibraryFollowerTest, AFolderOfTwoFilesGivesTwoSubmenusInNameOrder) {
  folder.Put("Юристы.json", ExportOf({"Договор"}));
  folder.Put("бухгалтерия.json", R"({"groups": ["Банк", "Пусто"], "entries": [
      {"menu": "Реквизиты", "text": "ИНН 7700", "group": "Банк", "abbreviation": "инн"},
      {"menu": "Счёт", "text": "40702", "group": "Без группы"}]})");
  folder.Put("notes.txt", "not a library file");
  const LibraryLook look = Look();
  EXPECT_TRUE(look.changed);
  EXPECT_EQ(look.reached, true);
  EXPECT_TRUE(look.problems.empty());
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, Names>>{
                         {"бухгалтерия", {"Реквизиты", "Счёт"}}, {"Юристы", {"Договор"}}}));
  const SharedFile& accounts = follower->library().files[0];
  EXPECT_EQ(accounts.groups, (Names{Utf8ToCp1251("Банк"), Utf8ToCp1251("Пусто")}));
  EXPECT_EQ(accounts.entries[0].group, Utf8ToCp1251("Банк"));
  EXPECT_EQ(accounts.entries[0].abbreviation, Utf8ToCp1251("инн"));
  EXPECT_EQ(accounts.entries[1].group, std::string(NoGroupName()));
}

TEST_F(LibraryFollowerTest, OnlyAChangedFileIsReadAgain) {
  folder.Put("a.json", ExportOf({"A1"}));
  folder.Put("b.json", ExportOf({"B1"}));
  folder.Put("c.json", ExportOf({"C1"}));
  Look();
  EXPECT_EQ(Reads(), (Names{"a.json", "b.json", "c.json"}));

  const LibraryLook quiet = Look();
  EXPECT_FALSE(quiet.changed);
  EXPECT_TRUE(Reads().empty());
  // Written once, for the first change: the copies, then their list.
  EXPECT_EQ(log, (EventLog{"Folder " + copies.substr(0, copies.size() - 1),
                           "Replace " + copies + "a.json", "Replace " + copies + "b.json",
                           "Replace " + copies + "c.json", "Replace " + offlinePath}));
  log.clear();

  folder.Put("b.json", ExportOf({"B1", "B2"}));
  const LibraryLook changed = Look();
  EXPECT_TRUE(changed.changed);
  EXPECT_EQ(changed.changedFiles, (Names{"b.json"}));
  EXPECT_EQ(Reads(), (Names{"b.json"}));
  // Only the changed file's copy is written again, with the list.
  EXPECT_EQ(log, (EventLog{"Replace " + copies + "b.json", "Replace " + offlinePath}));
  EXPECT_EQ(files.files.at(copies + "b.json"), folder.files.at("b.json").bytes);
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, Names>>{
                         {"a", {"A1"}}, {"b", {"B1", "B2"}}, {"c", {"C1"}}}));
}

TEST_F(LibraryFollowerTest, ABrokenFileKeepsItsGoodVersionAndIsToldOncePerVersion) {
  folder.Put("a.json", ExportOf({"A1"}));
  Look();
  Reads();
  const auto good = Shown();

  folder.Put("a.json", kBroken);
  // A file caught half-written is tried once more before it is told.
  LibraryLook look = Look();
  EXPECT_FALSE(look.changed);
  EXPECT_TRUE(look.problems.empty());
  EXPECT_EQ(Shown(), good);
  look = Look();
  ASSERT_EQ(look.problems.size(), 1u);
  EXPECT_EQ(look.problems[0].file, "a.json");
  EXPECT_FALSE(look.problems[0].reason.empty());
  EXPECT_EQ(Reads(), (Names{"a.json", "a.json"}));
  // Told once; not read again while it stays the same.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Look().problems.empty());
  EXPECT_TRUE(Reads().empty());
  EXPECT_EQ(Shown(), good);

  // Another broken version is told again.
  folder.Put("a.json", kBroken + " ");
  EXPECT_TRUE(Look().problems.empty());
  EXPECT_EQ(Look().problems.size(), 1u);

  // The next good version replaces the old one.
  folder.Put("a.json", ExportOf({"A2"}));
  look = Look();
  EXPECT_TRUE(look.changed);
  EXPECT_TRUE(look.problems.empty());
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, Names>>{{"a", {"A2"}}}));
  // And broken once more after that, it is told again.
  folder.Put("a.json", kBroken);
  Look();
  EXPECT_EQ(Look().problems.size(), 1u);
}

TEST_F(LibraryFollowerTest, ANewFileThatDoesNotReadIsToldAndNotShown) {
  folder.Put("a.json", ExportOf({"A1"}));
  folder.Put("new.json", "\xFF\xFE\x00");  // UTF-16 cut short
  Look();
  const LibraryLook look = Look();
  EXPECT_EQ(look.problems.size(), 1u);
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, Names>>{{"a", {"A1"}}}));
}

TEST_F(LibraryFollowerTest, AFileAnotherProgramHoldsIsReadAtEveryLookUntilItReads) {
  folder.Put("a.json", ExportOf({"A1"}));
  Look();
  folder.Put("a.json", ExportOf({"A2"}));
  folder.held.insert("a.json");
  EXPECT_TRUE(Look().problems.empty());
  const LibraryLook second = Look();
  ASSERT_EQ(second.problems.size(), 1u);
  EXPECT_EQ(second.problems[0].reason, "the file is used by another process");
  EXPECT_TRUE(Look().problems.empty());
  Reads();
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, Names>>{{"a", {"A1"}}}));

  folder.held.clear();  // released unchanged: read all the same
  EXPECT_TRUE(Look().changed);
  EXPECT_EQ(Reads(), (Names{"a.json"}));
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, Names>>{{"a", {"A2"}}}));
}

TEST_F(LibraryFollowerTest, RemovedAndNewFilesLeaveAndJoin) {
  folder.Put("a.json", ExportOf({"A1"}));
  folder.Put("b.json", ExportOf({"B1"}));
  Look();
  folder.files.erase("a.json");
  LibraryLook look = Look();
  EXPECT_TRUE(look.changed);
  EXPECT_TRUE(look.changedFiles.empty());
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, Names>>{{"b", {"B1"}}}));

  folder.Put("0.json", ExportOf({"N1"}));
  look = Look();
  EXPECT_EQ(look.changedFiles, (Names{"0.json"}));
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, Names>>{{"0", {"N1"}}, {"b", {"B1"}}}));

  // The offline copy follows: it holds the library as it is now, and the
  // removed file's copy is gone.
  const auto copy = ReadOfflineCopy(files.files.at(offlinePath));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->folder, kFolder);
  std::vector<FolderFile> held;
  for (const SharedFile& file : follower->library().files) held.push_back(file.stamp);
  EXPECT_EQ(copy->files, held);
  EXPECT_EQ(files.files.count(copies + "a.json"), 0u);
  EXPECT_EQ(files.files.at(copies + "0.json"), folder.files.at("0.json").bytes);
}

TEST_F(LibraryFollowerTest, AnUnreachableFolderAtStartGivesTheOfflineCopy) {
  folder.Put("a.json", ExportOf({"A1"}, "Группа"));
  folder.Put("b.json", ExportOf({"B1"}));
  Look();
  const SharedLibrary before = follower->library();
  ASSERT_EQ(before.files.size(), 2u);

  // The next start, away from the office.
  follower.reset();
  folder.reachable = false;
  folder.log.clear();
  log.clear();
  const LibraryLook look = Look();
  EXPECT_TRUE(look.changed);
  EXPECT_EQ(look.reached, false);
  EXPECT_EQ(follower->library(), before);
  EXPECT_TRUE(log.empty()) << "the copy is not written again";
}

TEST_F(LibraryFollowerTest, AStartReadsOnlyTheFilesChangedSinceTheOfflineCopy) {
  folder.Put("a.json", ExportOf({"A1"}));
  folder.Put("b.json", ExportOf({"B1"}));
  Look();
  follower.reset();
  Reads();

  folder.Put("b.json", ExportOf({"B2"}));
  const LibraryLook look = Look();
  EXPECT_TRUE(look.changed);
  EXPECT_EQ(Reads(), (Names{"b.json"}));
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, Names>>{{"a", {"A1"}}, {"b", {"B2"}}}));
}

// A start that finds the folder as the copy holds it takes the copy and
// writes nothing: a large copy is not rewritten at every start.
TEST_F(LibraryFollowerTest, AStartWithNothingChangedWritesNoCopy) {
  folder.Put("a.json", ExportOf({"A1"}));
  Look();
  const std::string copy = files.files.at(offlinePath);
  follower.reset();
  log.clear();
  Reads();

  EXPECT_TRUE(Look().changed);  // the library came from the copy
  EXPECT_TRUE(Reads().empty());
  for (const std::string& line : log) EXPECT_EQ(line.find("Replace"), std::string::npos) << line;
  EXPECT_EQ(files.files.at(offlinePath), copy);
}

TEST_F(LibraryFollowerTest, AnOfflineCopyOfAnotherFolderIsNotTaken) {
  files.files[offlinePath] = WriteOfflineCopy({"\\\\server\\other", {{"x.json", 1, 1}}});
  files.files[copies + "x.json"] = ExportOf({"X1"});
  folder.reachable = false;
  const LibraryLook look = Look();
  EXPECT_FALSE(look.changed);
  EXPECT_TRUE(follower->library().files.empty());
}

TEST_F(LibraryFollowerTest, AFolderGoneLaterKeepsTheLibraryAndTheCopy) {
  folder.Put("a.json", ExportOf({"A1"}));
  Look();
  const auto shown = Shown();
  const std::string copy = files.files.at(offlinePath);
  log.clear();

  folder.reachable = false;
  const LibraryLook look = Look();
  EXPECT_EQ(look.reached, false);
  EXPECT_FALSE(look.changed);
  EXPECT_EQ(Shown(), shown);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(files.files.at(offlinePath), copy);

  // Back in the office, nothing changed: nothing is read or written.
  folder.reachable = true;
  folder.log.clear();
  EXPECT_FALSE(Look().changed);
  EXPECT_TRUE(Reads().empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(LibraryFollowerTest, ALookUnderWayIsWaitedForByNoOne) {
  folder.holdAnswers = true;
  folder.Put("a.json", ExportOf({"A1"}));
  LibraryLook look = Look();
  EXPECT_FALSE(look.reached.has_value());
  look = Look();
  EXPECT_FALSE(look.reached.has_value());
  EXPECT_EQ(folder.log, (Names{"Look " + kFolder})) << "asked once while under way";

  folder.Finish();
  look = Look();
  EXPECT_EQ(look.reached, true);
  EXPECT_TRUE(look.changed);
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, Names>>{{"a", {"A1"}}}));
  // The next look is asked for at once, knowing a.json.
  folder.files.clear();
  folder.Finish();
  EXPECT_TRUE(Look().changed);
  EXPECT_TRUE(follower->library().files.empty());
}

TEST_F(LibraryFollowerTest, TheOfflineCopyIsNeverWrittenUnderTheSharedFolder) {
  for (const std::string& path :
       Names{kFolder + "\\SharedLibrary.json", "\\\\SERVER\\share\\Отдел\\sub\\SharedLibrary.json",
        "//server/share/Отдел/SharedLibrary.json"}) {
    FakeSharedFolder shared;
    shared.Put("a.json", ExportOf({"A1"}));
    log.clear();
    LibraryFollower inside(shared, files, kFolder, path);
    EXPECT_TRUE(inside.Look().changed);
    EXPECT_TRUE(log.empty()) << path;
  }
}

TEST_F(LibraryFollowerTest, AnOfflineCopyThatCannotBeWrittenIsSaid) {
  files.failWrites = true;
  folder.Put("a.json", ExportOf({"A1"}));
  const LibraryLook look = Look();
  EXPECT_TRUE(look.changed);
  EXPECT_FALSE(look.offlineCopyError.empty());
}

TEST_F(LibraryFollowerTest, NoFolderNoLook) {
  LibraryFollower none(folder, files, "", offlinePath);
  EXPECT_FALSE(none.Look().changed);
  EXPECT_TRUE(folder.log.empty());
}

}  // namespace
}  // namespace qs
