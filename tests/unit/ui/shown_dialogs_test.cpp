// The core's message boxes reach the system in the shown form of their
// texts.
#include "ui/shown_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cp1251.h"

namespace qs {
namespace {

class RecordingMessageBoxes : public MessageBoxPort {
 public:
  void ShowMessage(std::string_view utf8) override { shown.push_back("Message " + std::string(utf8)); }
  void ShowError(std::string_view utf8) override { shown.push_back("Error " + std::string(utf8)); }
  bool Confirm(std::string_view utf8, std::string_view captionUtf8) override {
    shown.push_back("Confirm " + std::string(captionUtf8) + ": " + std::string(utf8));
    return answer;
  }
  std::vector<std::string> shown;
  bool answer = false;
};

TEST(ShownDialogs, ShowTheStoredTextsAsTheUserSeesThem) {
  RecordingMessageBoxes boxes;
  ShownDialogs dialogs(boxes);
  // A folder named with a character beyond Windows-1251, a bracket stored
  // before one, and a tag of a Windows-1251 character written by hand.
  dialogs.ShowMessage(Utf8ToCp1251("Не удалось прочитать C:\\Мои [U+2713]\\Settings.xml"));
  dialogs.ShowError(Utf8ToCp1251("Группа «[U+005B][U+1F600]» [U+0041]"));
  EXPECT_FALSE(dialogs.Confirm(Utf8ToCp1251("Удалить «[U+04D9]»?"), Utf8ToCp1251("Удаление [U+2713]")));
  boxes.answer = true;
  EXPECT_TRUE(dialogs.Confirm("?", "x"));
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{
                             "Message Не удалось прочитать C:\\Мои ✓\\Settings.xml",
                             "Error Группа «[😀» [U+0041]",
                             "Confirm Удаление ✓: Удалить «ә»?",
                             "Confirm x: ?",
                         }));
}

}  // namespace
}  // namespace qs
