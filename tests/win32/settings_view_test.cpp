// The settings window's view over its real controls: rows, selection,
// options, command states, and where a dragged row would land.
#include "ui/win32/settings_window_view.h"

#include <commctrl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/win32/main_window_shell.h"
#include "model/cp1251.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/ui_metrics.h"
#include "ui/entry_editor.h"
#include "ui/group_manager.h"
#include "ui/settings_window.h"
#include "ui/win32/entry_editor_window.h"
#include "ui/win32/group_manager_window.h"
#include "ui/win32/layout.h"
#include "win32/test_environment.h"

namespace qs::win32 {
namespace {

using test::CellText;

HWND ChildWithText(HWND parent, const std::wstring& text) {
  struct Search {
    std::wstring text;
    HWND found = nullptr;
  } search{text};
  ::EnumChildWindows(
      parent,
      [](HWND child, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (WindowText(child) == s->text) s->found = child;
        return s->found == nullptr;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ChildOfClass(HWND parent, const wchar_t* cls) {
  return ::FindWindowExW(parent, nullptr, cls, nullptr);
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

std::vector<ListRow> FourRows() {
  return {{"A", "текст A", "Без группы"},
          {"B", "текст B", "Работа"},
          {"C", "текст C", "Дом"},
          {"D", "текст D", "Работа"}};
}

class SettingsViewTest : public testing::Test {
 protected:
  MainWindowShell window{::GetModuleHandleW(nullptr)};
  SettingsWindowView& view = window.settingsView();
  HWND list = ChildOfClass(window.hwnd(), WC_LISTVIEWW);
};

TEST_F(SettingsViewTest, ShowsRowsAndKeepsSelectionByPosition) {
  view.ShowRows(FourRows());
  ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 4);
  EXPECT_EQ(CellText(list, 1, 0), L"B");
  EXPECT_EQ(CellText(list, 1, 1), L"текст B");
  EXPECT_EQ(CellText(list, 2, 2), L"Дом");
  EXPECT_EQ(view.SelectedRow(), std::nullopt);

  view.SelectRow(2);
  EXPECT_EQ(view.SelectedRow(), 2u);
  view.SelectRow(1);
  EXPECT_EQ(view.SelectedRow(), 1u) << "one selected row at most";
  view.SelectRow(std::nullopt);
  EXPECT_EQ(view.SelectedRow(), std::nullopt);

  view.SelectRow(3);
  view.ShowRows({{"X", "x", "Без группы"}});
  EXPECT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(view.SelectedRow(), std::nullopt) << "new rows start unselected";
}

TEST_F(SettingsViewTest, OptionsComeBackAsTheyWereShown) {
  const ShownOptions cases[] = {
      {0xC04B, 0, false, false, ""},
      {0x4025, 0, true, false, "WindowsTerminal.exe; putty.exe"},  // Ctrl+Left: an extended key
      {0x0074, 0, false, true, "Блокнот.exe; ✓😀.exe"},           // F5 alone
      {0, 0, true, true, ""},
      {0xC04B, 0xC046, false, false, ""},  // Ctrl+Alt+F in the search's field
      {0xC04B, 0x6024, false, false, ""},  // Shift+Ctrl+Home: extended
      {0, 0, false, false, "putty.exe", "mstsc.exe", "Code.exe; Телеграм.exe",
       "\\\\сервер\\Общие ✓😀"},
      {0, 0, false, false, "", "", "", "D:\\Записи"},
  };
  for (const ShownOptions& shown : cases) {
    view.ShowOptions(shown);
    const auto edited = view.EditedOptions();
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(*edited, shown) << "hotkey " << std::hex << shown.hotkey << " search "
                              << shown.searchHotkey;
  }
}

// The field of programs reports what the user types, as the other options do.
TEST_F(SettingsViewTest, TheFieldOfProgramsIsOneOfTheOptions) {
  HWND label = ChildWithText(window.hwnd(), L"Вводить эмуляцией клавиатуры в программах:");
  ASSERT_NE(label, nullptr);
  // The menu's hotkey field, the search's, then the field of programs.
  HWND searchHotkey =
      ::GetNextDlgTabItem(window.hwnd(), ChildOfClass(window.hwnd(), HOTKEY_CLASSW), FALSE);
  HWND field = ::GetNextDlgTabItem(window.hwnd(), searchHotkey, FALSE);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(WindowText(ChildOfClass(window.hwnd(), L"Edit")), L"");
  EXPECT_EQ(field, ChildOfClass(window.hwnd(), L"Edit")) << "it follows the hotkey fields";
  view.ShowOptions({0xC04B, 0, false, false, "putty.exe"});
  ::SetWindowTextW(field, L"putty.exe; mstsc.exe");
  const auto edited = view.EditedOptions();
  ASSERT_TRUE(edited.has_value());
  EXPECT_EQ(edited->emulateIn, "putty.exe; mstsc.exe");
  EXPECT_EQ(edited->hotkey, 0xC04B);
}

// The text field in the same row as a label.
HWND EditBeside(HWND window, HWND label) {
  RECT labelRect{};
  ::GetWindowRect(label, &labelRect);
  for (HWND child = ::FindWindowExW(window, nullptr, L"Edit", nullptr); child;
       child = ::FindWindowExW(window, child, L"Edit", nullptr)) {
    RECT r{};
    ::GetWindowRect(child, &r);
    if (r.top == labelRect.top && r.left >= labelRect.right) return child;
  }
  return nullptr;
}

// Each text field stands beside its label, the rows in this order and the
// fields in that tab order, and reports its own text alone.
TEST_F(SettingsViewTest, EachTextFieldStandsBesideItsLabelAndReportsItsOwnText) {
  const struct {
    const wchar_t* label;
    std::string ShownOptions::*option;
    const wchar_t* typed;
  } rows[] = {
      {L"Вводить эмуляцией клавиатуры в программах:", &ShownOptions::emulateIn, L"putty.exe"},
      {L"Вставлять через буфер обмена в программах:", &ShownOptions::pasteIn,
       L"Code.exe; Телеграм.exe"},
      {L"Не раскрывать сокращения в программах:", &ShownOptions::noAbbreviationsIn,
       L"mstsc.exe; game.exe"},
      {L"Общая папка с записями:", &ShownOptions::sharedFolder, L"\\\\сервер\\Общие ✓😀"},
  };
  HWND previous = nullptr;
  for (const auto& row : rows) {
    SCOPED_TRACE(WideToUtf8(row.label));
    HWND label = ChildWithText(window.hwnd(), row.label);
    ASSERT_NE(label, nullptr);
    HWND field = EditBeside(window.hwnd(), label);
    ASSERT_NE(field, nullptr);
    if (previous) {
      RECT above{}, here{};
      ::GetWindowRect(previous, &above);
      ::GetWindowRect(field, &here);
      EXPECT_GE(here.top, above.bottom) << "below the field before it";
      EXPECT_EQ(::GetNextDlgTabItem(window.hwnd(), previous, FALSE), field);
    }
    previous = field;

    view.ShowOptions({0xC04B});
    ::SetWindowTextW(field, row.typed);
    ShownOptions expected{0xC04B};
    expected.*row.option = WideToUtf8(row.typed);
    EXPECT_EQ(view.EditedOptions(), expected);
  }
}

// «Обзор…» stands after the shared folder's field, in its row, and takes
// the focus after it.
TEST_F(SettingsViewTest, TheBrowseButtonFollowsTheSharedFolder) {
  HWND field = EditBeside(window.hwnd(), ChildWithText(window.hwnd(), L"Общая папка с записями:"));
  HWND browse = ChildWithText(window.hwnd(), L"Обзор…");
  ASSERT_TRUE(field && browse);
  RECT fieldRect{}, browseRect{};
  ::GetWindowRect(field, &fieldRect);
  ::GetWindowRect(browse, &browseRect);
  EXPECT_GT(browseRect.left, fieldRect.right);
  EXPECT_LE(browseRect.top, fieldRect.top);
  EXPECT_GE(browseRect.bottom, fieldRect.bottom);
  EXPECT_EQ(::GetNextDlgTabItem(window.hwnd(), field, FALSE), browse);
}

// The user's answers to the folder chooser, in order; cancel when none is
// left. Records where each chooser opened.
class FolderAnswers : public FileDialogPort {
 public:
  std::optional<ChosenFile> ChooseFileToOpen(std::string_view, std::span<const FileKind>) override {
    return std::nullopt;
  }
  std::optional<ChosenFile> ChooseFileToSave(std::string_view, std::span<const FileKind>,
                                             std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseFolder(std::string_view, std::string_view initial) override {
    openedAt.emplace_back(initial);
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> openedAt;
};

class QuietDialogs : public DialogPort {
 public:
  void ShowMessage(std::string_view) override {}
  void ShowError(std::string_view) override {}
  bool Confirm(std::string_view, std::string_view) override { return false; }
};

class NoInput : public InputBoxPort {
 public:
  std::optional<std::string> AskText(std::string_view, std::string_view,
                                     std::string_view) override {
    return std::nullopt;
  }
};

// «Обзор…» through the window's own controls: the chooser opens at the
// field's folder, the folder chosen fills the field and every other field
// keeps what was typed into it; a cancel leaves the field as it was.
TEST_F(SettingsViewTest, BrowseFillsTheSharedFolderAndCancelKeepsIt) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  EntryModel model;
  QuietDialogs dialogs;
  NoInput inputBox;
  EntryEditorWindow editorWindow(instance, nullptr);
  GroupManagerWindow groupsWindow(instance, editorWindow.hwnd(), nullptr);
  GroupManager groups(model, groupsWindow, editorWindow, dialogs, inputBox, view);
  EntryEditor editor(model, editorWindow, dialogs, view, groups);
  FolderAnswers chooser;
  chooser.answers = {std::nullopt, std::string("\\\\nas\\Записи ✓")};
  SettingsWindow logic(model, view, dialogs, chooser, editor, [] {});
  view.Attach(logic, [] {}, [] {});

  HWND field = EditBeside(window.hwnd(), ChildWithText(window.hwnd(), L"Общая папка с записями:"));
  HWND browse = ChildWithText(window.hwnd(), L"Обзор…");
  HWND emulate = ChildOfClass(window.hwnd(), L"Edit");
  ASSERT_TRUE(field && browse && emulate);
  const auto click = [&] {
    ::SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(browse), BN_CLICKED),
                   reinterpret_cast<LPARAM>(browse));
  };
  ::SetWindowTextW(emulate, L"putty.exe");
  ::SetWindowTextW(field, L"D:\\Старое");

  click();  // cancelled
  EXPECT_EQ(WindowText(field), L"D:\\Старое");
  EXPECT_EQ(model.options().sharedFolder, Utf8ToCp1251("D:\\Старое"));

  click();
  EXPECT_EQ(WindowText(field), L"\\\\nas\\Записи ✓");
  EXPECT_EQ(WindowText(emulate), L"putty.exe");
  EXPECT_EQ(model.options().sharedFolder, Utf8ToCp1251("\\\\nas\\Записи ") + "[U+2713]");
  EXPECT_EQ(model.options().emulateIn, "putty.exe");
  EXPECT_EQ(chooser.openedAt, (std::vector<std::string>{"D:\\Старое", "D:\\Старое"}));
  view.Detach();
}

// Every label, check box and button of the bottom panel is as wide as its
// text at the window's font, beside its neighbours rather than over them,
// and inside the client area, at every DPI.
TEST_F(SettingsViewTest, TheBottomPanelShowsEveryTextWhole) {
  // The window's client area made the size the view asks for.
  const auto layOut = [this](UINT dpi) {
    const SIZE client = view.ApplyDpi(dpi);
    RECT outer{};
    RECT inner{};
    ::GetWindowRect(window.hwnd(), &outer);
    ::GetClientRect(window.hwnd(), &inner);
    ::SetWindowPos(window.hwnd(), nullptr, 0, 0,
                   client.cx + (outer.right - outer.left) - inner.right,
                   client.cy + (outer.bottom - outer.top) - inner.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return client;
  };
  // Up to what fits on the tests' 1280 x 800 screen.
  for (const UINT dpi : {96u, 120u, 144u}) {
    EXPECT_GE(layOut(dpi).cx, Scale(SettingsWindowView::kClientSize96.cx, dpi)) << dpi;
    test::ExpectEveryTextWhole(window.hwnd(), "at " + std::to_string(dpi) + " DPI");
  }
  layOut(96);
}

TEST_F(SettingsViewTest, CommandStatesReachTheButtons) {
  HWND moveUp = ChildWithText(window.hwnd(), L"Переместить выше");
  HWND edit = ChildWithText(window.hwnd(), L"Редактировать");
  ASSERT_TRUE(moveUp && edit);
  EXPECT_TRUE(::IsWindowEnabled(moveUp)) << "every command starts enabled";
  view.SetCommandEnabled(RowCommand::MoveUp, false);
  EXPECT_FALSE(::IsWindowEnabled(moveUp));
  EXPECT_TRUE(::IsWindowEnabled(edit));
  view.SetCommandEnabled(RowCommand::MoveUp, true);
  EXPECT_TRUE(::IsWindowEnabled(moveUp));
}

TEST_F(SettingsViewTest, DropTargetIsTheRowAtTheHeightOfThePoint) {
  view.ShowRows(FourRows());
  ::SetWindowPos(window.hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  ::UpdateWindow(window.hwnd());

  RECT row2{};
  row2.left = LVIR_BOUNDS;
  ASSERT_TRUE(::SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row2)));
  RECT client{};
  ::GetClientRect(list, &client);
  HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  RECT headerRect{};
  ::GetWindowRect(header, &headerRect);
  RECT save{};
  ::GetWindowRect(ChildWithText(window.hwnd(), L"Сохранить"), &save);

  auto screen = [&](int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(list, &p);
    return p;
  };
  const int middle = (row2.top + row2.bottom) / 2;
  struct Case {
    const char* name;
    POINT at;
    bool onList;
    std::optional<std::size_t> row;
  };
  const Case cases[] = {
      {"first column", screen(row2.left + 5, middle), true, 2},
      {"right of the last column", screen(client.right - 3, middle), true, 2},
      {"below the last row", screen(5, client.bottom - 5), true, std::nullopt},
      {"the header", Centre(headerRect), false, std::nullopt},
      {"another control", Centre(save), false, std::nullopt},
  };
  for (const Case& c : cases) {
    const ListDropTarget target = DropTargetAt(list, c.at);
    EXPECT_EQ(target.onList, c.onList) << c.name;
    EXPECT_EQ(target.row, c.row) << c.name;
  }
  ::ShowWindow(window.hwnd(), SW_HIDE);
}

// Keys walk the window in this order; «Импорт…» and «Экспорт…» follow
// "Сохранить" as they stand beside it, and monitoring stays the last stop.
TEST_F(SettingsViewTest, TabOrderRunsFromTheListThroughTheBottomRowToTheOptions) {
  std::vector<std::wstring> stops;
  for (HWND child = ::GetWindow(window.hwnd(), GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!(::GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)) continue;
    wchar_t cls[32] = {};
    ::GetClassNameW(child, cls, 32);
    const std::wstring_view name = cls;
    stops.push_back(child == list                          ? L"(list)"
                    : name == HOTKEY_CLASSW                ? L"(hotkey)"
                    : _wcsicmp(cls, L"Edit") == 0          ? L"(edit)"
                                                           : WindowText(child));
  }
  // The menu's hotkey, the search's, the three fields of programs, then
  // the shared folder and its «Обзор…».
  EXPECT_EQ(stops, (std::vector<std::wstring>{L"(list)", L"Сохранить", L"Импорт…", L"Экспорт…",
                                              L"Отменить", L"(hotkey)", L"(hotkey)", L"(edit)",
                                              L"(edit)", L"(edit)", L"(edit)", L"Обзор…",
                                              L"Запуск программы при загрузке Windows",
                                              L"Отслеживать системный буфер обмена"}));
}

}  // namespace
}  // namespace qs::win32
