#include "activation/search_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "activation/layout_swap.h"
#include "model/cp1251.h"
#include "model/text_fold.h"

namespace qs {
namespace {

using Rows = std::vector<std::size_t>;

struct Row {
  const char* menu;
  const char* text;
  const char* group;  // none: a history row, `menu` its caption
  const char* abbreviation = "";
};

EntryModel ModelOf(std::initializer_list<Row> rows) {
  EntryModel model;
  for (const Row& row : rows) {
    if (row.group) {
      model.AppendEntry(Utf8ToCp1251(row.menu), Utf8ToCp1251(row.text), Utf8ToCp1251(row.group),
                        Utf8ToCp1251(row.abbreviation));
    } else {
      model.AppendHistoryRow(Utf8ToCp1251(row.menu), Utf8ToCp1251(row.text));
    }
  }
  return model;
}

Rows Find(const SearchIndex& index, const char* query) {
  return index.Find(ParseSearchQuery(query));
}

class SearchIndexTest : public ::testing::Test {
 protected:
  SearchIndexTest() { index.Rebuild(model); }

  EntryModel model = ModelOf({
      {"Привет всем", "Добрый день, коллеги!", "Работа"},          // 0
      {"Адрес", "г. Москва, ул. Тверская, 1", "Без группы", "adr"},  // 1
      {"Ёлка", "С Новым годом!", "Праздники"},                      // 2
      {"Подпись", "С уважением,\r\nИван Петров", "Без группы", "sig"},
      {"Hello world", "Hello, World! How are you", "English"},      // 4
      {"Телефон", "+7 900 000-00-00", "Работа", "тел"},             // 5
      {"Встреча", "Привет! Встреча в 10:00", "Работа"},             // 6
      {"Пароль", "login: ivan", "Без группы"},                      // 7
      {"Галочка", "Готово [U+2713]", "Без группы"},                 // 8
      {"Скопированный текст пароль", "Скопированный текст пароль 12345", nullptr},
      {"Второй буфер", "Второй буфер", nullptr},                    // 10
  });
  SearchIndex index;
};

TEST_F(SearchIndexTest, FindsRowsWhoseTextsHoldEveryWord) {
  struct Case {
    const char* query;
    Rows expected;
  };
  const Case cases[] = {
      // No words: every entry in list order, then the history, newest first.
      {"", {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9}},
      {"   ", {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9}},
      {"привет", {0, 6}},
      {"ПРИВЕТ", {0, 6}},
      {"пРиВеТ", {0, 6}},
      {"елка", {2}},  // ё is е
      {"ЁЛКА", {2}},
      {"всем привет", {0}},  // words in any order
      {"всем добрый", {0}},  // the menu text and the inserted text together
      {"работа", {0, 5, 6}},  // the group
      {"engl", {4}},
      {"тверская", {1}},  // the inserted text
      {"уважением иван", {3}},
      {"adr", {1}},  // the abbreviation
      {"SIG", {3}},
      {"тел", {5}},
      {"✓", {8}},  // a character stored as its tag
      {"12345", {9}},  // a history row's whole text, past its caption
      {"буфер", {10, 9}},  // the history rows' group is "Буфер обмена"
      {"привет москва", {}},
      {"приветы", {}},
      // The query typed in the wrong layout, both ways.
      {"ghbdtn", {0, 6}},      // «привет»
      {"Ghbdtn", {0, 6}},
      {"руддщ", {4}},          // «hello»
      {"`krf", {2}},           // «ёлка»
      {"flhtc", {1}},          // «адрес»
      {"ышп", {3}},            // «sig», the abbreviation
      {"ntktajy", {5}},        // «телефон»
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(index, c.query), c.expected) << c.query;
  }
}

TEST(SearchIndexRanking, MenuStartThenMenuWordThenAbbreviationThenTheRest) {
  SearchIndex index;
  const EntryModel model = ModelOf({
      {"Заметки", "про встречу", "Без группы"},           // 0: the inserted text
      {"Поствстреча", "", "Без группы"},                  // 1: inside a word of the menu text
      {"Заметки", "", "Без группы", "x-встр"},            // 2: starts a word of the abbreviation
      {"Заметки", "", "Без группы", "встр"},              // 3: starts the abbreviation
      {"Наша встреча", "", "Без группы"},                 // 4: starts a word of the menu text
      {"Встреча", "", "Без группы"},                      // 5: starts the menu text
      {"встреча в 10", "встреча в 10", nullptr},          // 6: starts the menu text, history
      {"встреча в 11", "встреча в 11", nullptr},          // 7: the same, newer
  });
  index.Rebuild(model);
  EXPECT_EQ(Find(index, "встр"), (Rows{5, 7, 6, 4, 3, 2, 0, 1}));
  // The words start the menu text in order, each the start of a word; the
  // history rows hold both in their group, «Буфер обмена».
  EXPECT_EQ(Find(index, "на вс"), (Rows{4, 7, 6}));
  EXPECT_EQ(Find(index, "вс на"), (Rows{4, 7, 6}));
  const EntryModel two = ModelOf({
      {"Всем привет", "", "Без группы"},  // 0: both words start words
      {"Привет всем", "", "Без группы"},  // 1: starts with them in order
      {"(1) Привет", "всем", "Без группы"},  // 2: "(1" starts it as typed
  });
  index.Rebuild(two);
  EXPECT_EQ(Find(index, "прив всем"), (Rows{1, 0, 2}));
  EXPECT_EQ(Find(index, "(1 прив"), (Rows{2}));
  const EntryModel punctuation = ModelOf({
      {"(мир) привет", "", "Без группы"},  // 0: both words start words
      {"Привет (мир)", "", "Без группы"},  // 1: starts with them in order
  });
  index.Rebuild(punctuation);
  EXPECT_EQ(Find(index, "привет (мир)"), (Rows{1, 0}));
  index.Rebuild(two);
  // Read in the other layout, «ghbdtn dct» is «привет все».
  EXPECT_EQ(Find(index, "ghbdtn dct"), (Rows{1, 0, 2}));
  // A row ranks by the better of the two forms.
  const EntryModel both = ModelOf({
      {"Пароль", "login ghbdtn", "Без группы"},  // 0: the query as typed, in the inserted text
      {"Заметки", "ghbdtn", "Без группы"},       // 1: the same
      {"Приветствие", "", "Без группы"},          // 2: the other form starts the menu text
  });
  index.Rebuild(both);
  EXPECT_EQ(Find(index, "ghbdtn"), (Rows{2, 0, 1}));
}

// Letters that Windows-1251 lacks are stored as tags; their case counts no
// more than a Russian letter's.
TEST(SearchIndexFolding, LettersStoredAsTagsIgnoreCase) {
  SearchIndex index;
  const EntryModel model = ModelOf({
      {"Caf[U+00E9]", "", "Без группы"},    // 0: Café
      {"[U+04D8]ЛИЯ", "", "Без группы"},    // 1: ӘЛИЯ
      {"Заметки", "[U+049A]азан", "Без группы"},  // 2: Қазан
  });
  index.Rebuild(model);
  const std::pair<const char*, Rows> cases[] = {
      {"café", {0}}, {"CAFÉ", {0}}, {"әлия", {1}}, {"ӘЛИЯ", {1}}, {"қазан", {2}},
  };
  for (const auto& [query, rows] : cases) EXPECT_EQ(Find(index, query), rows) << query;
}

// The index against the plainest matcher there is, on random texts: it
// finds exactly the rows that hold every word of one of the two forms.
TEST(SearchIndexOracle, FindsWhatAPlainSearchOfTheFoldedFieldsFinds) {
  std::mt19937 rng(7);
  const std::string letters = Utf8ToCp1251("абвгдеёжАБВЁabcdeABC ;,.\r\n");
  const auto text = [&](std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += letters[rng() % letters.size()];
    return out;
  };
  EntryModel model;
  std::vector<std::string> fields;  // each row's folded fields, NUL between them
  for (int i = 0; i < 300; ++i) {
    const std::string menu = text(rng() % 12), body = text(rng() % 200), abbr = text(rng() % 4);
    if (i % 10 == 9) {
      model.AppendHistoryRow(menu, body);
      fields.push_back(Folded(menu + '\0' + '\0' + std::string(HistoryGroupName()) + '\0' + body));
    } else {
      model.AppendEntry(menu, body, "G", abbr);
      fields.push_back(Folded(menu + '\0' + abbr + '\0' + "G" + '\0' + body));
    }
  }
  SearchIndex index;
  index.Rebuild(model);
  for (int q = 0; q < 400; ++q) {
    // Words cut from the rows themselves, so that many queries find something.
    const std::string& source = fields[rng() % fields.size()];
    std::string query;
    for (int w = 0; w < 1 + q % 3; ++w) {
      const std::size_t at = rng() % (source.size() + 1);
      query += source.substr(at, 1 + rng() % 4) + ' ';
    }
    const SearchQuery parsed = ParseSearchQuery(Cp1251ToUtf8(query));
    Rows expected;
    for (std::size_t r = 0; r < fields.size(); ++r) {
      const bool found = parsed.empty() || std::any_of(parsed.forms.begin(), parsed.forms.end(),
          [&](const std::vector<std::string>& words) {
            return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
              return fields[r].find(word) != std::string::npos;
            });
          });
      if (found) expected.push_back(r);
    }
    Rows found = index.Find(parsed);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected) << Cp1251ToUtf8(query);
  }
}

TEST(SearchIndexUpdates, CatchUpIndexesTheRowsTheHistoryAppended) {
  EntryModel model = ModelOf({{"Один", "текст", "Без группы"}});
  SearchIndex index;
  index.Rebuild(model);
  EXPECT_EQ(Find(index, "новый"), Rows{});
  model.AppendHistoryRow(Utf8ToCp1251("новый"), Utf8ToCp1251("новый текст"));
  model.AppendHistoryRow(Utf8ToCp1251("ещё новый"), Utf8ToCp1251("ещё новый"));
  index.CatchUp(model);
  EXPECT_EQ(index.RowCount(), 3u);
  EXPECT_EQ(Find(index, "новый"), (Rows{1, 2}));  // row 1 starts with the word
  EXPECT_EQ(Find(index, "текст"), (Rows{0, 1}));
  EXPECT_EQ(Find(index, ""), (Rows{0, 2, 1}));

  // A reload indexes the model anew.
  model.ClearEntries();
  model.AppendEntry("x", "y", std::string(NoGroupName()));
  index.Rebuild(model);
  EXPECT_EQ(Find(index, ""), Rows{0});
  EXPECT_EQ(Find(index, "новый"), Rows{});
}

}  // namespace
}  // namespace qs
