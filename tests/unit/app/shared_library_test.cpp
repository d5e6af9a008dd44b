// The shared library in the program: its files' entries after the user's
// own in the menu, the search and the abbreviations, never written to
// Settings.xml; a file that breaks, comes back or goes; the offline copy.
#include <gtest/gtest.h>

#include "activation/abbreviation_index.h"
#include "activation/search_query.h"
#include "main_window_fixture.h"
#include "model/cp1251.h"

namespace qs::test {
namespace {

const char kSales[] = R"({"groups": ["Адреса"], "entries": [
  {"menu": "Реквизиты", "text": "ИНН 7700", "group": "Адреса", "abbreviation": "инн"},
  {"menu": "Подпись", "text": "С уважением, отдел", "abbreviation": "sig"}]})";
const char kAccounts[] = R"({"entries": [{"menu": "Счёт", "text": "Счёт №"}]})";
const char kFolder[] = "\\\\server\\lib";

std::string U(const MenuItem& item) { return item.caption; }

// The menu's captions, a folder as its caption and its children in braces.
std::string Outline(const MenuItem& menu) {
  std::string out;
  for (const MenuItem& item : menu.children) {
    if (!out.empty()) out += ", ";
    out += U(item);
    if (!item.children.empty() || item.picture == MenuPicture::Folder) {
      out += " {" + Outline(item) + "}";
    }
  }
  return out;
}

class SharedLibraryTest : public MainWindowTest {
 protected:
  void SetUp() override {
    EntryModel model = SampleModel(/*monitor=*/true);
    model.ReplaceEntry(0, "One", "first text", std::string(NoGroupName()), "sig");
    model.options().sharedFolder = kFolder;
    WriteSettings(model);
    fake.sharedFolder.Put("Отдел.json", kSales);
    fake.sharedFolder.Put("Бухгалтерия.json", kAccounts);
  }
  void Tick() { app.OnTimer(TimerId::SharedLibrary); }
  std::vector<std::string> Balloons() const {
    std::vector<std::string> out;
    for (const std::string& b : fake.tray.balloons) out.push_back(Cp1251ToUtf8(b));
    return out;
  }
};

TEST_F(SharedLibraryTest, TheFilesAreSubmenusAfterTheUsersOwnAndNeverSaved) {
  Start();
  Tick();
  EXPECT_EQ(Outline(app.snippetMenu().tree()),
            "One\tsig, Two, G {Three}, Бухгалтерия {Счёт}, Отдел {Подпись\tsig, Адреса "
            "{Реквизиты\tинн}}");
  EXPECT_TRUE(fake.timers.IsEnabled(TimerId::SharedLibrary));

  // Picked from the menu, a shared entry is typed as any other.
  const MenuItem& accounts = app.snippetMenu().tree().children.at(3);
  fake.menus.nextChoice = *accounts.children.at(0).tag;
  app.WMHotKey(1);
  app.OnTimer(TimerId::Typing);
  EXPECT_EQ(fake.input.handled, "Счёт №");

  // Found by search after the user's own.
  const std::vector<std::size_t> found = app.searchIndex().Find(ParseSearchQuery("инн"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(app.model().Row(found[0]).shorttext), "Реквизиты");

  // The user's own abbreviation stays theirs, and the balloon says so once.
  AbbreviationIndex index;
  index.Rebuild(app.model());
  ASSERT_NE(index.Find(U"sig"), nullptr);
  EXPECT_EQ(*index.Find(U"sig"), "first text");
  ASSERT_NE(index.Find(U"инн"), nullptr);
  EXPECT_EQ(Cp1251ToUtf8(*index.Find(U"инн")), "ИНН 7700");
  EXPECT_EQ(Balloons(), std::vector<std::string>{
                            "Сокращения из «Отдел» уже есть в ваших записях и раскрываются "
                            "по-вашему: sig"});
  Tick();
  Tick();
  EXPECT_EQ(fake.tray.balloons.size(), 1u);

  // Saved, the file holds the user's entries only.
  ASSERT_TRUE(app.SaveSettings());
  const std::string saved = fake.files.files[SettingsFile()];
  EXPECT_EQ(saved.find(Cp1251ToUtf8("Реквизиты")), std::string::npos);
  EntryModel reread;
  reread.options() = app.model().options();
  reread.AppendEntry("One", "first text", std::string(NoGroupName()), "sig");
  reread.AppendEntry("Two", "  second\r\n", std::string(NoGroupName()));
  reread.AppendEntry("Three", "third", "G");
  reread.AppendGroup("G");
  EXPECT_EQ(saved, WriteSettingsXml(reread));
}

TEST_F(SharedLibraryTest, ABrokenFileKeepsItsEntriesAndIsToldOnceUntilItComesBack) {
  Start();
  Tick();
  fake.tray.balloons.clear();
  fake.sharedFolder.Put("Бухгалтерия.json", R"({"entries": [{"menu": "Счёт", "te)");
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(Outline(app.snippetMenu().tree().children.at(3)), "Счёт");
  ASSERT_EQ(fake.tray.balloons.size(), 1u);
  EXPECT_NE(Balloons()[0].find("Файл общей папки «Бухгалтерия.json» не читается"),
            std::string::npos)
      << Balloons()[0];

  fake.sharedFolder.Put("Бухгалтерия.json", R"({"entries": [{"menu": "Акт", "text": "Акт №"}]})");
  Tick();
  Tick();
  EXPECT_EQ(Outline(app.snippetMenu().tree().children.at(3)), "Акт");
  EXPECT_EQ(fake.tray.balloons.size(), 1u);

  // A file taken away takes its submenu with it.
  fake.sharedFolder.files.erase("Бухгалтерия.json");
  Tick();
  Tick();
  EXPECT_EQ(Outline(app.snippetMenu().tree()),
            "One\tsig, Two, G {Three}, Отдел {Подпись\tsig, Адреса {Реквизиты\tинн}}");
}

// The history's rows and items stay, after the library's entries, and its
// items still type their own texts.
TEST_F(SharedLibraryTest, AChangeOfTheLibraryKeepsTheHistory) {
  Start();
  fake.clipboard.SetText("copied");
  app.OnTimer(TimerId::ClipboardPoll);
  app.OnTimer(TimerId::ClipboardPoll);
  Tick();
  const MenuItem& tree = app.snippetMenu().tree();
  const MenuItem& clipboard = tree.children.at(*app.snippetMenu().clipboardIndex());
  ASSERT_EQ(clipboard.children.size(), 1u);
  EXPECT_EQ(app.model().Row(static_cast<std::size_t>(*clipboard.children[0].tag)).longtext,
            "copied");
  EXPECT_EQ(*app.snippetMenu().clipboardIndex(), tree.children.size() - 1);
}

// While the settings window is open the list holds still; the change comes
// when it closes.
TEST_F(SharedLibraryTest, AChangeWaitsWhileTheModelIsInUse) {
  Start();
  Tick();
  fake.window.visible = true;
  fake.sharedFolder.files.erase("Отдел.json");
  Tick();
  Tick();
  EXPECT_EQ(app.snippetMenu().tree().children.size(), 5u);
  fake.window.visible = false;
  Tick();
  EXPECT_EQ(app.snippetMenu().tree().children.size(), 4u);
}

// The folder out of reach at the next start: the copy kept beside
// Settings.xml brings the entries back at once.
TEST_F(SharedLibraryTest, AnUnreachableFolderAtStartUsesTheOfflineCopy) {
  Start();
  Tick();
  TestProgram later;
  later.fake.files.files = fake.files.files;
  later.fake.sharedFolder.reachable = false;
  later.Start();
  later.app.OnTimer(TimerId::SharedLibrary);
  EXPECT_EQ(Outline(later.app.snippetMenu().tree()),
            "One\tsig, Two, G {Three}, Бухгалтерия {Счёт}, Отдел {Подпись\tsig, Адреса "
            "{Реквизиты\tинн}}");
  // No file changed since the copy: nothing to tell.
  EXPECT_TRUE(later.fake.tray.balloons.empty());
}

// Without a shared folder nothing of it runs.
TEST_F(SharedLibraryTest, NoFolderNoLook) {
  EntryModel model = SampleModel();
  WriteSettings(model);
  Start();
  EXPECT_FALSE(fake.timers.IsEnabled(TimerId::SharedLibrary));
  EXPECT_TRUE(fake.sharedFolder.log.empty());
  EXPECT_EQ(app.snippetMenu().tree().children.size(), 3u);
}

}  // namespace
}  // namespace qs::test
