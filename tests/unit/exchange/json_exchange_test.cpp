#include "exchange/json_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cp1251.h"

namespace qs {
namespace {

TEST(WriteJson, WritesEveryFieldPrettyPrintedWithItsCharacters) {
  const ExchangeList list{{"Работа"},
                          {{"Привет 😀", "Строка 1\r\n\"2\"\t✓", "Без группы", ""},
                           {"Адрес", "ул. Ленина", "Работа", "адр"}}};
  EXPECT_EQ(WriteJson(list),
            "{\n"
            "  \"groups\": [\n"
            "    \"Работа\"\n"
            "  ],\n"
            "  \"entries\": [\n"
            "    {\n"
            "      \"menu\": \"Привет 😀\",\n"
            "      \"text\": \"Строка 1\\r\\n\\\"2\\\"\\t✓\",\n"
            "      \"group\": \"Без группы\",\n"
            "      \"abbreviation\": \"\"\n"
            "    },\n"
            "    {\n"
            "      \"menu\": \"Адрес\",\n"
            "      \"text\": \"ул. Ленина\",\n"
            "      \"group\": \"Работа\",\n"
            "      \"abbreviation\": \"адр\"\n"
            "    }\n"
            "  ]\n"
            "}\n");
  EXPECT_EQ(WriteJson({}), "{\n  \"groups\": [],\n  \"entries\": []\n}\n");
}

TEST(ReadJson, GivesBackWhatWriteJsonWrote) {
  const ExchangeList list{{"Работа", "Дом"},
                          {{"Привет 😀", "a\r\nb", "", ""}, {"x", "y", "Дом", "абр"}}};
  const JsonRead read = ReadJson(WriteJson(list));
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.file.list, list);
  EXPECT_EQ(read.file.unread, Unread{});
  EXPECT_EQ(read.file.unit, SourceUnit::Record);
}

// Entries that are not entries are counted by their place in the list;
// groups that are not names are passed over.
TEST(ReadJson, CountsRecordsThatAreNoEntries) {
  const JsonRead read = ReadJson(R"({
    "groups": ["G", 5, null],
    "entries": [
      {"menu": "a", "text": "1"},
      "not an object",
      {"menu": "b"},
      {"menu": "c", "text": 3},
      {"menu": "d", "text": "4", "group": ["G"]},
      {"menu": " ", "text": "5"},
      {"menu": "e", "text": "6", "group": "G", "abbreviation": "e", "other": 1}
    ]})");
  ASSERT_TRUE(read.ok) << read.error;
  const std::vector<ExchangeEntry> entries{{"a", "1", "", ""}, {"e", "6", "G", "e"}};
  EXPECT_EQ(read.file.list.entries, entries);
  EXPECT_EQ(read.file.list.groups, std::vector<std::string>{"G"});
  EXPECT_EQ(read.file.unread, (Unread{5, 2}));
}

// null, as other programs write an empty field, is taken as absent; a text
// still has to be there.
TEST(ReadJson, TakesNullAsAnAbsentField) {
  const JsonRead read = ReadJson(R"({"entries": [
      {"menu": "a", "text": "1", "group": null, "abbreviation": null},
      {"menu": "b", "text": null},
      {"menu": null, "text": "3"}
    ]})");
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.file.list.entries, (std::vector<ExchangeEntry>{{"a", "1", "", ""}}));
  EXPECT_EQ(read.file.unread, (Unread{2, 2}));
}

TEST(ReadJson, DropsControlCharactersAndCountsThem) {
  const JsonRead read = ReadJson(R"({"groups": ["G\u0007"], "entries": [
      {"menu": "a\u0000", "text": "x\by\u0001\tz\r\n", "group": "G\u007f", "abbreviation": "\u001bab"},
      {"menu": "\u0002", "text": "2"}
    ]})");
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.file.list.groups, std::vector<std::string>{"G"});
  EXPECT_EQ(read.file.list.entries,
            (std::vector<ExchangeEntry>{{"a", "xy\tz\r\n", "G", "ab"}}));
  EXPECT_EQ(read.file.droppedControls, 7u);
  EXPECT_EQ(read.file.unread, (Unread{1, 2}));
}

TEST(ReadJson, RefusesWhatIsNotTheExchangeDocument) {
  struct Case {
    std::string text;
    std::string error;  // UTF-8
  };
  const Case cases[] = {
      {"", "это не JSON: ошибка разбора, строка 1, позиция 1"},
      {"{\n  \"entries\": [\n    {\"menu\": \"a\",}\n  ]\n}",
       "это не JSON: ошибка разбора, строка 3, позиция 18"},
      // Columns in characters, lines ended by a lone CR too.
      {"{\"entries\":\n[{\"menu\":\"Привет мир\",\"text\":x}]}",
       "это не JSON: ошибка разбора, строка 2, позиция 30"},
      {"{\"entries\":\r[\r  x]}", "это не JSON: ошибка разбора, строка 3, позиция 3"},
      {"\xEF\xBB\xBF{,}", "это не JSON: ошибка разбора, строка 1, позиция 2"},
      // Refused by the parser without a place.
      {"{\"entries\":[1e999]}", "это не JSON: ошибка разбора"},
      {"[1, 2]", "в файле нет списка записей «entries»"},
      {"{\"groups\": []}", "в файле нет списка записей «entries»"},
      {"{\"entries\": {}}", "в файле нет списка записей «entries»"},
  };
  for (const Case& c : cases) {
    const JsonRead read = ReadJson(c.text);
    EXPECT_FALSE(read.ok) << c.text;
    EXPECT_EQ(Cp1251ToUtf8(read.error), c.error) << c.text;
  }
}

}  // namespace
}  // namespace qs
