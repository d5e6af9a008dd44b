#include "ui/search_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_search_view.h"
#include "model/cp1251.h"

namespace qs::test {
namespace {

using Log = std::vector<std::string>;

class SearchWindowTest : public ::testing::Test {
 protected:
  SearchWindowTest() {
    const std::string none(NoGroupName());
    for (int i = 0; i < 30; ++i) {
      model.AppendEntry("Entry " + std::to_string(i), "text " + std::to_string(i), none);
    }
    model.AppendEntry(Utf8ToCp1251("Подпись"), Utf8ToCp1251("С уважением,\r\n\r\nИван\t[U+2713]"),
                      Utf8ToCp1251("Работа"));                                      // row 30
    model.AppendHistoryRow(Utf8ToCp1251("Скопировано\r\nдве строки"),
                           Utf8ToCp1251("Скопировано\r\nдве строки и ещё"));       // row 31
    index.Rebuild(model);
  }

  void Pick(std::size_t row) { log.push_back("Pick " + std::to_string(row)); }

  EntryModel model;
  SearchIndex index;
  EventLog log;
  FakeSearchView view{log};
  SearchWindow search{model, index, view, [this](std::size_t row) { Pick(row); }};
};

TEST_F(SearchWindowTest, OpensWithThePreviousQuerySelectedAndWhatItFinds) {
  search.Open({40, 50});
  EXPECT_EQ(log, (Log{"SearchShow 40,50 "}));
  EXPECT_EQ(view.rowCount, 32u);  // every entry, then the history
  EXPECT_EQ(view.selected, 0u);

  search.QueryChanged("entry 2");
  EXPECT_EQ(view.rowCount, 12u);  // Entry 2, Entry 20..29, then Entry 12, where "2" starts no word
  EXPECT_EQ(search.RowText(0).menuText, "Entry 2");
  search.Move(SearchMove::Down);
  search.QueryChanged("entry 1");  // every change selects the first row again
  EXPECT_EQ(view.selected, 0u);
  EXPECT_EQ(search.RowText(0).menuText, "Entry 1");

  search.Close();
  EXPECT_FALSE(view.shown);
  search.Open({1, 2});
  EXPECT_EQ(view.query, "entry 1");
  EXPECT_EQ(view.rowCount, 12u);
  EXPECT_EQ(view.selected, 0u);

  search.QueryChanged("nothing like it");
  EXPECT_EQ(view.rowCount, 0u);
  EXPECT_EQ(view.selected, std::nullopt);
}

TEST_F(SearchWindowTest, KeysMoveTheSelectionWithinTheList) {
  struct Case {
    std::vector<SearchMove> moves;
    std::size_t selected;
  };
  using M = SearchMove;
  const Case cases[] = {
      {{}, 0},
      {{M::Down}, 1},
      {{M::Down, M::Down, M::Up}, 1},
      {{M::Up}, 0},
      {{M::PageDown}, 12},
      {{M::PageDown, M::PageDown, M::PageDown}, 31},  // stops at the last row
      {{M::PageDown, M::PageDown, M::PageDown, M::Down}, 31},
      {{M::PageDown, M::PageDown, M::PageDown, M::PageUp}, 19},
      {{M::Down, M::PageUp}, 0},
  };
  for (const Case& c : cases) {
    search.Open({0, 0});
    for (const SearchMove move : c.moves) search.Move(move);
    EXPECT_EQ(view.selected, c.selected) << c.moves.size() << " moves";
    EXPECT_EQ(search.Selected(), c.selected);
    search.Close();
  }
  // Nothing to move over.
  search.Open({0, 0});
  search.QueryChanged("nothing like it");
  search.Move(SearchMove::Down);
  EXPECT_EQ(view.selected, std::nullopt);
}

TEST_F(SearchWindowTest, APickClosesTheWindowThenHandsOverTheRow) {
  search.Open({0, 0});
  search.QueryChanged("подпись");
  log.clear();
  search.PickSelected();
  EXPECT_EQ(log, (Log{"SearchHide", "Pick 30"}));
  EXPECT_FALSE(search.IsOpen());

  // A double-click picks the row under it; a click only selects.
  search.Open({0, 0});
  search.QueryChanged("");
  search.RowClicked(31);
  EXPECT_EQ(search.Selected(), 31u);
  log.clear();
  search.PickRow(2);
  EXPECT_EQ(log, (Log{"SearchHide", "Pick 2"}));
}

TEST_F(SearchWindowTest, NothingIsPickedWithoutARow) {
  search.Open({0, 0});
  search.QueryChanged("nothing like it");
  log.clear();
  search.PickSelected();  // Enter over an empty list
  search.PickRow(0);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(search.IsOpen());

  // Esc, a click elsewhere: closed once, nothing picked.
  search.Close();
  search.Close();  // hiding deactivates the window, which closes it again
  EXPECT_EQ(log, (Log{"SearchHide"}));
  search.PickRow(0);
  EXPECT_EQ(log, (Log{"SearchHide"}));
}

TEST_F(SearchWindowTest, RowsShowTheShownFormOnOneLine) {
  search.Open({0, 0});
  search.QueryChanged("подпись");
  EXPECT_EQ(search.RowText(0), (SearchRowText{"Подпись", "Работа", "С уважением, Иван ✓"}));
  search.QueryChanged("скопировано");
  EXPECT_EQ(search.RowText(0), (SearchRowText{"Скопировано две строки", "Буфер обмена", ""}));
  EXPECT_EQ(search.RowText(5), SearchRowText{});  // past the end

  model.ReplaceEntry(30, "Long", std::string(300, 'x'), std::string(NoGroupName()));
  index.Rebuild(model);
  search.QueryChanged("long");
  EXPECT_EQ(search.RowText(0).start, std::string(100, 'x'));
}

TEST_F(SearchWindowTest, ANewHistoryRowKeepsTheSelectionOnItsRow) {
  search.Open({0, 0});
  search.QueryChanged("");
  search.Move(SearchMove::PageDown);
  search.Move(SearchMove::PageDown);
  search.Move(SearchMove::PageDown);  // the history row, last
  ASSERT_EQ(search.Selected(), 31u);

  model.AppendHistoryRow("new", "new");
  index.CatchUp(model);
  search.IndexChanged();
  EXPECT_EQ(view.rowCount, 33u);
  EXPECT_EQ(search.RowText(31).menuText, "new");  // the newest history row comes first
  EXPECT_EQ(view.selected, 32u);
  log.clear();
  search.PickSelected();
  EXPECT_EQ(log, (Log{"SearchHide", "Pick 31"}));

  // Closed, the window is not touched; it filters again when it opens.
  model.AppendHistoryRow("newer", "newer");
  index.CatchUp(model);
  view.rowCount = 0;
  search.IndexChanged();
  EXPECT_EQ(view.rowCount, 0u);
}

TEST(SearchWindowOrigin, AtThePointerAndInsideTheWorkArea) {
  struct Case {
    ScreenPoint pointer;
    ScreenRect work;
    ScreenPoint origin;
  };
  const ScreenRect screen{0, 0, 1280, 760};     // a task bar below
  const ScreenRect left{-1024, 100, 0, 868};  // a second monitor left of it
  const Case cases[] = {
      {{100, 200}, screen, {100, 200}},
      {{1200, 200}, screen, {720, 200}},   // flipped left, as a menu does
      {{100, 700}, screen, {100, 400}},    // flipped up
      {{1279, 759}, screen, {799, 459}},
      {{300, 240}, {0, 0, 640, 480}, {0, 0}},      // neither way fits: kept inside
      {{10, 10}, {0, 0, 300, 200}, {0, 0}},        // larger than the work area: its corner
      {{-500, 150}, left, {-500, 150}},
      {{-100, 800}, left, {-580, 500}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SearchWindowOrigin(c.pointer, 480, 300, c.work), c.origin)
        << c.pointer.x << "," << c.pointer.y;
  }
}

}  // namespace
}  // namespace qs::test
