// Settings.xml through the main window when things go wrong: a save cut
// short before this start, a save the file refuses, a folder in its place.
#include <functional>
#include <map>

#include "main_window_fixture.h"

namespace qs::test {
namespace {

using Log = std::vector<std::string>;

class SettingsSafetyTest : public MainWindowTest {
 protected:
  std::string Leftover(int serial) const {
    return SettingsFile() + ".4711-" + std::to_string(serial) + ".tmp";
  }
  std::size_t LogIndex(const std::string& line) const {
    return static_cast<std::size_t>(std::find(fake.log.begin(), fake.log.end(), line) -
                                    fake.log.begin());
  }
};

TEST_F(SettingsSafetyTest, StartRestoresAMissingFileFromASaveCutShortBeforeLoading) {
  const std::string saved = WriteSettingsXml(SampleModel());
  fake.files.files[Leftover(0)] = saved;
  fake.files.files[Leftover(1)] = saved.substr(0, 100);
  Start();

  EXPECT_EQ(fake.files.files.at(SettingsFile()), saved);
  EXPECT_FALSE(fake.files.Exists(Leftover(0)));
  EXPECT_FALSE(fake.files.Exists(Leftover(1)));
  EXPECT_EQ(fake.tray.balloons,
            (Log{std::string("Файл настроек восстановлен из незавершённого сохранения"_cp1251)}));
  // Before anything reads the folder: the load that follows finds the file.
  EXPECT_LT(LogIndex("Replace " + SettingsFile()), LogIndex("Timer1 on"));
  EXPECT_LT(LogIndex("Timer1 on"), LogIndex("Hide"));
  EXPECT_EQ(app.model().RowCount(), 3u);
  EXPECT_FALSE(fake.window.visible);
}

TEST_F(SettingsSafetyTest, StartClearsLeftoversBesideAGoodFileSilently) {
  WriteSettings(SampleModel());
  fake.files.files[Leftover(3)] = WriteSettingsXml(EntryModel{});
  Start();
  EXPECT_EQ(fake.files.files.size(), 1u);
  EXPECT_TRUE(fake.tray.balloons.empty());
  EXPECT_EQ(app.model().RowCount(), 3u);
}

// "Сохранить" refused: the message says why, the file and the leftovers of
// the attempt are seen to, and the window stays with every edit.
TEST_F(SettingsSafetyTest, ARefusedSaveKeepsTheWindowOpenWithEveryEdit) {
  struct Case {
    const char* name;
    std::function<void(FakeFiles&, const std::string&)> arrange;
    const char* reason;  // UTF-8
  };
  const Case cases[] = {
      {"a write refused", [](FakeFiles& f, const std::string&) { f.failWrites = true; },
       "access denied"},
      {"a read-only file", [](FakeFiles& f, const std::string& p) { f.readOnly.insert(p); },
       "файл доступен только для чтения"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform f;
    const Platform p = f.ports();
    MainWindow window(p);
    const std::string path = f.files.folder + "Settings.xml";
    f.files.files[path] = WriteSettingsXml(SampleModel());
    window.FormCreate();
    window.Timer1Timer();
    window.N2Click();
    window.model().AppendEntry("New", "new text", std::string(NoGroupName()));
    window.model().options().monitorClipboard = true;
    c.arrange(f.files, path);
    // One the system did not let the adapter remove at once.
    f.files.files[path + ".4711-0.tmp"] = "<Conf";
    f.log.clear();

    window.BitBtn1Click();
    EXPECT_EQ(f.files.files, (std::map<std::string, std::string>{
                                 {path, WriteSettingsXml(SampleModel())}}));
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(Cp1251ToUtf8(f.dialogs.messages[0]),
              "Не удалось сохранить настройки в файл «C:\\Quipstream\\Settings.xml»: " +
                  std::string(c.reason) + ". Прежний файл настроек остался без изменений.");
    EXPECT_TRUE(f.window.visible);
    EXPECT_FALSE(std::count(f.log.begin(), f.log.end(), "Hide"));
    EXPECT_EQ(window.model().RowCount(), 4u);
    EXPECT_TRUE(window.model().options().monitorClipboard);
  }
}

TEST_F(SettingsSafetyTest, AFolderInPlaceOfTheFileIsReportedNotTakenForTheFirstStart) {
  fake.files.folders.insert(SettingsFile());
  Start();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(fake.dialogs.messages[0]),
            "Не удалось прочитать файл настроек «C:\\Quipstream\\Settings.xml»: "
            "это папка, а не файл.");
  // As with any file that fails to load: in the tray, the window hidden.
  EXPECT_FALSE(fake.window.visible);
  EXPECT_FALSE(app.FormCloseQuery());
}

}  // namespace
}  // namespace qs::test
