// «Импорт…» and «Экспорт…» of the settings window, through the fake file
// dialogs and an in-memory folder.
#include "ui/snippet_exchange.h"

#include <string>
#include <vector>

#include "fakes/fake_file_dialogs.h"
#include "ui_fixture.h"

namespace qs::test {
namespace {

constexpr char kImportKinds[] =
    "Open Импорт записей [Таблица CSV (*.csv)=*.csv|Записи Quipstream в JSON (*.json)=*.json|"
    "Автозамены AutoHotkey (*.ahk, *.txt)=*.ahk;*.txt]";
constexpr char kExportKinds[] =
    "Save Экспорт записей [Таблица CSV (*.csv)=*.csv|Записи Quipstream в JSON (*.json)=*.json]"
    " as Quipstream";

class SnippetExchangeTest : public UiTest {
 protected:
  SnippetExchangeTest() {
    AddGroups({"Работа"});
    model.AppendEntry(Utf8ToCp1251("Привет"), Utf8ToCp1251("Привет, мир"),
                      std::string(NoGroupName()), "hi");
    settings.ModelReloaded();
  }

  // A file the user picks in the dialog, as the kind at `kind`.
  void Choose(const std::string& path, std::size_t kind = 0) {
    fileDialogs.answers.push_back(ChosenFile{path, kind});
  }

  std::vector<std::string> ShownMenuTexts() const { return listView.MenuTexts(); }

  FakeFiles files{log};
  FakeFileDialogs fileDialogs{log};
  SnippetExchange exchange{model, fileDialogs, files, dialogs, [this] { settings.ShowEntries(); }};
};

TEST_F(SnippetExchangeTest, ImportAddsTheFilesEntriesToTheWindowAndSaysWhatItDid) {
  files.files["C:\\in\\snippets.csv"] =
      "\xEF\xBB\xBFmenu;text;group;abbreviation\r\n"
      "Готово;Готово ✓ 😀;Новая;ok\r\n"
      "Привет;Привет, мир;;hi\r\n"      // a repeat
      "Hello;Hello, world;;hi\r\n"      // "hi" is taken
      "broken\r\n"
      ";no menu\r\n";
  Choose("C:\\in\\snippets.csv");
  exchange.ImportClick();

  EXPECT_EQ(ModelMenuTexts(), (std::vector<std::string>{"Привет", "Готово", "Hello"}));
  EXPECT_EQ(Cp1251ToUtf8(model.Row(1).longtext), "Готово [U+2713] [U+1F600]");
  EXPECT_EQ(model.Row(1).abbreviation, "ok");
  EXPECT_EQ(model.Row(2).abbreviation, "");
  EXPECT_EQ(UserGroups(), (std::vector<std::string>{"Работа", "Новая"}));
  EXPECT_EQ(ShownMenuTexts(), ModelMenuTexts());
  EXPECT_EQ(log, (EventLog{kImportKinds,
                           "Message Импорт из файла «C:\\in\\snippets.csv»:\r\n"
                           "добавлено записей: 2\r\n"
                           "пропущено повторов: 1\r\n"
                           "не распознано строк: 2 (первая — строка 5)\r\n"
                           "добавлено без сокращения, занятого другой записью: 1\r\n\r\n"
                           "Записи будут сохранены в файл настроек по кнопке «Сохранить»."}));
}

// The extension names the format; a name without a known one is read as
// the kind chosen in the dialog.
TEST_F(SnippetExchangeTest, ImportReadsTheFormatTheFileIs) {
  struct Case {
    std::string path;
    std::size_t kind;
    std::string bytes;
  };
  const Case cases[] = {
      {"C:\\in\\a.json", 0, R"({"entries": [{"menu": "J", "text": "json"}]})"},
      {"C:\\in\\a.AHK", 0, "::J::json"},
      {"C:\\in\\a.csv", 2, "J;json"},
      {"C:\\in\\a.txt", 2, "::J::json"},
      {"C:\\in\\a.txt", 1, R"({"entries": [{"menu": "J", "text": "json"}]})"},
      {"C:\\in\\noextension", 0, "J;json"},
  };
  for (const Case& c : cases) {
    while (model.RowCount() > 1) model.DeleteEntry(1);
    files.files[c.path] = c.bytes;
    Choose(c.path, c.kind);
    exchange.ImportClick();
    EXPECT_EQ(ModelMenuTexts(), (std::vector<std::string>{"Привет", "J"})) << c.path;
  }
}

TEST_F(SnippetExchangeTest, AFileThatCannotBeReadChangesNothing) {
  struct Case {
    std::string path;
    std::optional<std::string> bytes;  // none: no such file
    std::string message;
  };
  const Case cases[] = {
      {"C:\\in\\gone.csv", std::nullopt,
       "Error Не удалось импортировать записи из файла «C:\\in\\gone.csv»: cannot open. "
       "Список записей не изменился."},
      {"C:\\in\\bad.json", "{\"entries\": [", 
       "Error Не удалось импортировать записи из файла «C:\\in\\bad.json»: это не JSON: "
       "ошибка разбора, строка 1, позиция 14. Список записей не изменился."},
      {"C:\\in\\list.json", "[]",
       "Error Не удалось импортировать записи из файла «C:\\in\\list.json»: в файле нет списка "
       "записей «entries». Список записей не изменился."},
  };
  for (const Case& c : cases) {
    if (c.bytes) files.files[c.path] = *c.bytes;
    log.clear();
    Choose(c.path);
    exchange.ImportClick();
    EXPECT_EQ(log, (EventLog{kImportKinds, c.message})) << c.path;
    EXPECT_EQ(ModelMenuTexts(), std::vector<std::string>{"Привет"});
  }
}

TEST_F(SnippetExchangeTest, CancelledDialogsDoNothing) {
  exchange.ImportClick();
  exchange.ExportClick();
  EXPECT_EQ(log, (EventLog{kImportKinds, kExportKinds}));
  EXPECT_EQ(ModelMenuTexts(), std::vector<std::string>{"Привет"});
  EXPECT_TRUE(files.files.empty());
}

// What the window shows, edits not yet saved included, in one replace.
TEST_F(SnippetExchangeTest, ExportWritesTheListAsTheWindowHasIt) {
  model.AppendEntry("Check", "[U+2713] done", Utf8ToCp1251("Работа"));
  Choose("C:\\out\\list.csv");
  Choose("C:\\out\\list.json", 0);
  exchange.ExportClick();
  exchange.ExportClick();

  EXPECT_EQ(files.files.at("C:\\out\\list.csv"),
            "\xEF\xBB\xBFТекст в контекстном меню;Вставляемый текст;Группа;Сокращение\r\n"
            ";;Работа;\r\n"
            "Привет;Привет, мир;Без группы;hi\r\n"
            "Check;✓ done;Работа;\r\n");
  EXPECT_EQ(files.files.at("C:\\out\\list.json"),
            "{\n  \"groups\": [\n    \"Работа\"\n  ],\n  \"entries\": [\n"
            "    {\n      \"menu\": \"Привет\",\n      \"text\": \"Привет, мир\",\n"
            "      \"group\": \"Без группы\",\n      \"abbreviation\": \"hi\"\n    },\n"
            "    {\n      \"menu\": \"Check\",\n      \"text\": \"✓ done\",\n"
            "      \"group\": \"Работа\",\n      \"abbreviation\": \"\"\n    }\n  ]\n}\n");
  EXPECT_EQ(log, (EventLog{kExportKinds, "Replace C:\\out\\list.csv",
                           "Message В файл «C:\\out\\list.csv» экспортировано записей: 2.",
                           kExportKinds, "Replace C:\\out\\list.json",
                           "Message В файл «C:\\out\\list.json» экспортировано записей: 2."}));
}

// A name that ends in .csv or .json is that format; any other name is
// written in the kind chosen, and the name gets its extension: an export
// never writes one format under another's name.
TEST_F(SnippetExchangeTest, ExportNamesTheFileForTheFormatItWrites) {
  struct Case {
    std::string chosen;
    std::size_t kind;
    std::string written;
    bool json;
  };
  const Case cases[] = {
      {"C:\\out\\a.csv", 1, "C:\\out\\a.csv", false},
      {"C:\\out\\a.JSON", 0, "C:\\out\\a.JSON", true},
      {"C:\\out\\a.ahk", 0, "C:\\out\\a.csv", false},
      {"C:\\out\\a.ahk", 1, "C:\\out\\a.json", true},
      {"C:\\out\\a.txt", 0, "C:\\out\\a.txt.csv", false},
      {"C:\\out.d\\a", 1, "C:\\out.d\\a.json", true},
  };
  for (const Case& c : cases) {
    files.files.clear();
    log.clear();
    Choose(c.chosen, c.kind);
    exchange.ExportClick();
    ASSERT_EQ(files.files.size(), 1u) << c.chosen;
    const auto& [path, bytes] = *files.files.begin();
    EXPECT_EQ(path, c.written) << c.chosen;
    EXPECT_EQ(bytes.starts_with("\xEF\xBB\xBF"), !c.json) << c.chosen;
    EXPECT_EQ(bytes.starts_with("{"), c.json) << c.chosen;
  }
}

// The dialog asked before writing over the name it gave, not over the one
// the export writes to: that one is asked about here.
TEST_F(SnippetExchangeTest, ExportAsksBeforeWritingOverAFileTheDialogDidNotName) {
  files.files["C:\\out\\a.csv"] = "older";
  dialogs.confirmAnswers = {false, true};
  Choose("C:\\out\\a.ahk");
  Choose("C:\\out\\a.ahk");
  exchange.ExportClick();
  EXPECT_EQ(files.files.at("C:\\out\\a.csv"), "older");
  exchange.ExportClick();
  EXPECT_NE(files.files.at("C:\\out\\a.csv"), "older");
  const std::string question =
      "Confirm Quipstream: Файл «C:\\out\\a.csv» уже существует. Заменить его?";
  EXPECT_EQ(log, (EventLog{kExportKinds, question, kExportKinds, question,
                           "Replace C:\\out\\a.csv",
                           "Message В файл «C:\\out\\a.csv» экспортировано записей: 1."}));
}

// Import takes a file whole or not at all: an encoding it cannot tell and a
// quote or section left open change nothing and say why.
TEST_F(SnippetExchangeTest, ImportRefusesAFileItWouldTakeOnlyInPart) {
  struct Case {
    std::string path;
    std::string bytes;
    std::string reason;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"C:\\in\\wide.csv", "m\0e\0n\0u\0;\0t\0\r\0\n\0"s,
       "не удалось определить кодировку файла: годятся UTF-8, Windows-1251 и UTF-16 с меткой "
       "порядка байтов"},
      {"C:\\in\\open.csv", "A;1\r\nB;\"open\r\nC;3\r\n",
       "кавычка, открытая в строке 2, не закрыта до конца файла, и остаток файла после неё не "
       "прочитан"},
      {"C:\\in\\open.ahk", "::a::b\r\n::c::\r\n(\r\ntext\r\n",
       "секция продолжения «(», открытая в строке 3, не закрыта до конца файла, и остаток файла "
       "после неё не прочитан"},
  };
  for (const Case& c : cases) {
    files.files[c.path] = c.bytes;
    log.clear();
    Choose(c.path);
    exchange.ImportClick();
    EXPECT_EQ(log, (EventLog{kImportKinds, "Error Не удалось импортировать записи из файла «" +
                                               c.path + "»: " + c.reason +
                                               ". Список записей не изменился."}))
        << c.path;
    EXPECT_EQ(ModelMenuTexts(), std::vector<std::string>{"Привет"});
  }
}

// What Notepad saves as «Юникод»: UTF-16 with its mark, header and all.
TEST_F(SnippetExchangeTest, ImportReadsUtf16Files) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : std::u16string(u"menu;text\r\nПривет всем;Добрый день ✓\r\n")) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  files.files["C:\\in\\unicode.csv"] = bytes;
  Choose("C:\\in\\unicode.csv");
  exchange.ImportClick();
  EXPECT_EQ(ModelMenuTexts(), (std::vector<std::string>{"Привет", "Привет всем"}));
  EXPECT_EQ(Cp1251ToUtf8(model.Row(1).longtext), "Добрый день [U+2713]");
}

TEST_F(SnippetExchangeTest, AFailedExportSaysWhy) {
  files.failWrites = true;
  Choose("C:\\out\\list.csv");
  exchange.ExportClick();
  EXPECT_EQ(log, (EventLog{kExportKinds, "ReplaceFailed C:\\out\\list.csv",
                           "Error Не удалось экспортировать записи в файл «C:\\out\\list.csv»: "
                           "access denied."}));
}

}  // namespace
}  // namespace qs::test
