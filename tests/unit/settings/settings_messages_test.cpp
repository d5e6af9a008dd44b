// File messages name the path as the user sees it, in any script.
#include "settings/settings_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "expansion/stored_text.h"
#include "model/cp1251.h"

namespace qs {
namespace {

// The message as its box shows it: the stored form shown again.
TEST(SettingsMessages, APathShowsWholeInAnyScript) {
  const char* paths[] = {
      "C:\\Программы\\Quipstream\\Settings.xml",
      "C:\\Users\\Jürgen\\Settings.xml",          // ü: no Windows-1251 byte
      "D:\\Облако ☁\\Әлия 😀\\Settings.xml",       // a symbol, Kazakh, beyond the BMP
      "C:\\[U+0041]\\[x\\Settings.xml",           // what looks like a tag stays as written
  };
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    const std::string message =
        FileProblemMessage("Не удалось прочитать файл "_cp1251, path, "Отказано в доступе"_cp1251);
    EXPECT_EQ(ShownFromStored(message),
              std::string("Не удалось прочитать файл «") + path + "»: Отказано в доступе.");
  }
}

}  // namespace
}  // namespace qs
