// The search window over its real controls: the owner-data list's rows and
// selection, the keys its field passes on, and its place on the screen.
#include "ui/win32/search_window_view.h"

#include <commctrl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activation/search_index.h"
#include "model/cp1251.h"
#include "ui/search_window.h"
#include "ui/win32/layout.h"
#include "win32/test_environment.h"

namespace qs::win32 {
namespace {

using test::CellText;

class SearchViewTest : public testing::Test {
 protected:
  SearchViewTest() {
    const std::string none(NoGroupName());
    for (int i = 0; i < 30; ++i) {
      model.AppendEntry("Entry " + std::to_string(i), "text " + std::to_string(i), none);
    }
    model.AppendEntry(Utf8ToCp1251("Подпись"), Utf8ToCp1251("С уважением,\r\nИван [U+2713]"),
                      Utf8ToCp1251("Работа"));
    index.Rebuild(model);
    view.Attach(search);
  }
  ~SearchViewTest() override {
    search.Close();
    view.Detach();
  }

  HWND Field() const { return ::FindWindowExW(view.hwnd(), nullptr, L"Edit", nullptr); }
  HWND List() const { return ::FindWindowExW(view.hwnd(), nullptr, WC_LISTVIEWW, nullptr); }
  LRESULT RowCount() const { return ::SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0); }
  LRESULT SelectedRow() const {
    return ::SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  }
  void Key(WPARAM key) { ::SendMessageW(Field(), WM_KEYDOWN, key, 0); }

  EntryModel model;
  SearchIndex index;
  SearchWindowView view{::GetModuleHandleW(nullptr), nullptr};
  std::vector<std::size_t> picks;
  SearchWindow search{model, index, view, [this](std::size_t row) { picks.push_back(row); }};
};

TEST_F(SearchViewTest, TheListShowsWhatTheFieldsQueryFinds) {
  search.Open({100, 100});
  EXPECT_TRUE(::IsWindowVisible(view.hwnd()));
  EXPECT_EQ(RowCount(), 31);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(view.PageRows(), 12u);
  EXPECT_EQ(CellText(List(), 1, 0), L"Entry 1");

  // Typed into the field (WM_SETTEXT reports the change as typing does).
  ::SetWindowTextW(Field(), L"gjlgbcm");  // «подпись» in the US layout
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(CellText(List(), 0, 0), L"Подпись");
  EXPECT_EQ(CellText(List(), 0, 1), L"Работа");
  EXPECT_EQ(CellText(List(), 0, 2), L"С уважением, Иван ✓");
  EXPECT_EQ(search.query(), "gjlgbcm");
}

TEST_F(SearchViewTest, TheFieldPassesOnTheKeysThatMoveAndPick) {
  search.Open({100, 100});
  Key(VK_DOWN);
  EXPECT_EQ(SelectedRow(), 1);
  Key(VK_NEXT);
  EXPECT_EQ(SelectedRow(), 13);
  Key(VK_PRIOR);
  Key(VK_UP);
  EXPECT_EQ(SelectedRow(), 0);
  Key(VK_NEXT);
  Key(VK_RETURN);
  EXPECT_EQ(picks, std::vector<std::size_t>{12});
  EXPECT_FALSE(::IsWindowVisible(view.hwnd()));

  // Esc closes without a pick; the query comes back selected.
  search.Open({100, 100});
  ::SetWindowTextW(Field(), L"entry 2");
  Key(VK_ESCAPE);
  EXPECT_FALSE(::IsWindowVisible(view.hwnd()));
  search.Open({100, 100});
  EXPECT_EQ(WindowText(Field()), L"entry 2");
  DWORD start = 0, end = 0;
  ::SendMessageW(Field(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 7u);
  Key(VK_ESCAPE);
  EXPECT_FALSE(::IsWindowVisible(view.hwnd()));
  EXPECT_EQ(picks.size(), 1u);
}

TEST_F(SearchViewTest, OpensAtThePointerInsideTheWorkArea) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT work = monitor.rcWork;
  const POINT points[] = {{work.left + 20, work.top + 30},
                          {work.right - 1, work.bottom - 1},
                          {work.left, work.bottom - 5},
                          {work.right - 5, work.top}};
  for (const POINT at : points) {
    search.Open({at.x, at.y});
    RECT window{};
    ::GetWindowRect(view.hwnd(), &window);
    EXPECT_GE(window.left, work.left) << at.x << "," << at.y;
    EXPECT_GE(window.top, work.top) << at.x << "," << at.y;
    EXPECT_LE(window.right, work.right) << at.x << "," << at.y;
    EXPECT_LE(window.bottom, work.bottom) << at.x << "," << at.y;
    search.Close();
  }
  search.Open({work.left + 20, work.top + 30});
  RECT window{};
  ::GetWindowRect(view.hwnd(), &window);
  EXPECT_EQ(window.left, work.left + 20);
  EXPECT_EQ(window.top, work.top + 30);
}

}  // namespace
}  // namespace qs::win32
