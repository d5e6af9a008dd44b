// Quipstream's entry point: one instance, five windows, one message loop.
#include <windows.h>
#include <commctrl.h>

#include <exception>

#include "app/main_window.h"
#include "app/single_instance.h"
#include "app/win32/main_window_shell.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/clock.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/file_dialogs.h"
#include "platform/win32/files.h"
#include "platform/win32/hotkey.h"
#include "platform/win32/input.h"
#include "platform/win32/keyboard_hook.h"
#include "platform/win32/mutex.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/registry.h"
#include "platform/win32/shared_folder.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/timers.h"
#include "platform/win32/tray.h"
#include "platform/win32/xmllite_reader.h"
#include "ui/entry_editor.h"
#include "ui/group_manager.h"
#include "ui/search_window.h"
#include "ui/settings_window.h"
#include "ui/shown_dialogs.h"
#include "ui/snippet_exchange.h"
#include "ui/win32/entry_editor_window.h"
#include "ui/win32/fill_form_window.h"
#include "ui/win32/group_manager_window.h"
#include "ui/win32/input_box.h"
#include "ui/win32/search_window_view.h"
#include "ui/win32/settings_window_view.h"

namespace {

using namespace qs;
using namespace qs::win32;

// The modal windows pump their own messages while they are open; this loop
// serves the settings window and the hidden main window.
int RunMessageLoop(SettingsWindowView& settingsWindow) {
  MSG msg;
  BOOL got;
  while ((got = ::GetMessageW(&msg, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    if (settingsWindow.PreTranslateMessage(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

int Run(HINSTANCE instance, int showCommand) {
  // Held while the program runs: it is what tells a second copy to leave.
  Win32InstanceMutex instanceMutex;
  if (AlreadyRunning(instanceMutex)) return 0;

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);

  // The hotkey belongs to the main window, which does not exist yet: it asks
  // for the handle when it needs it. Message boxes belong to whichever of
  // the three windows the user is working in.
  HWND mainHwnd = nullptr;
  HWND editorHwnd = nullptr;
  HWND groupsHwnd = nullptr;
  const WindowSource mainWindowHandle = [&mainHwnd] {
    return reinterpret_cast<WindowHandle>(mainHwnd);
  };
  const WindowSource dialogOwner = [&] {
    for (HWND modal : {groupsHwnd, editorHwnd}) {
      if (modal && ::IsWindowVisible(modal)) return reinterpret_cast<WindowHandle>(modal);
    }
    return reinterpret_cast<WindowHandle>(mainHwnd);
  };
  Win32Files files;
  Win32Registry registry;
  XmlLiteReader xml;
  Win32Clipboard clipboard;
  Win32Input input;
  Win32Hotkey hotkey(mainWindowHandle);
  Win32Clock clock;
  Win32Dialogs messageBoxes(dialogOwner);
  ShownDialogs dialogs(messageBoxes);
  InputBox inputBox(dialogOwner);
  Win32KeyboardHook keyboardHook(instance);
  Win32FileDialogs fileDialogs(dialogOwner);
  Win32SharedFolder sharedFolder;

  // The three windows, in this order, for the whole run.
  MainWindowShell mainWindow(instance);
  mainHwnd = mainWindow.hwnd();
  EntryEditorWindow editorWindow(instance, mainHwnd);
  editorHwnd = editorWindow.hwnd();
  GroupManagerWindow groupsWindow(instance, editorHwnd, mainHwnd);
  groupsHwnd = groupsWindow.hwnd();
  Win32Tray tray(instance, mainHwnd);
  Win32PopupMenu menus(instance, mainHwnd);
  Win32Timers timers(mainHwnd);
  SearchWindowView searchView(instance, mainHwnd);
  // Made now, so that a pick's form does not wait for it; one that cannot
  // be made now is tried again at the first form, which tells why.
  FillFormWindows forms(instance, mainWindowHandle);
  try {
    forms.Prepare();
  } catch (const std::exception&) {
  }

  MainWindow core(Platform{.window = mainWindow,
                           .tray = tray,
                           .menus = menus,
                           .timers = timers,
                           .files = files,
                           .registry = registry,
                           .dialogs = dialogs,
                           .xml = xml,
                           .hotkey = hotkey,
                           .foreground = input,
                           .typing = input,
                           .layout = input,
                           .clipboard = clipboard,
                           .clock = clock,
                           .keyboardHook = keyboardHook,
                           .sharedFolder = sharedFolder});
  SettingsWindowView& settingsView = mainWindow.settingsView();
  GroupManager groupManager(core.model(), groupsWindow, editorWindow, dialogs, inputBox,
                            settingsView);
  EntryEditor editor(core.model(), editorWindow, dialogs, settingsView, groupManager);
  SettingsWindow settings(core.model(), settingsView, dialogs, fileDialogs, editor,
                          [&core] { core.BitBtn2Click(); });
  groupsWindow.Attach(groupManager);
  editorWindow.Attach(editor);
  settingsView.Attach(
      settings, [&core] { core.BitBtn1Click(); }, [&core] { core.BitBtn2Click(); });
  SnippetExchange exchange(core.model(), fileDialogs, files, dialogs,
                           [&settings] { settings.ShowEntries(); });
  settingsView.exchangeButtons().Attach(exchange);
  // Every reload shows the model in the list again.
  core.SetSettingsView(&settings);
  // A pick in the search window goes down the snippet menu's road.
  SearchWindow search(core.model(), core.searchIndex(), searchView,
                      [&core](std::size_t row) { core.SnippetItemClick(static_cast<int>(row)); });
  searchView.Attach(search);
  core.SetSearchWindow(&search);
  core.SetForms(&forms);
  mainWindow.Attach(core, tray);
  core.FormCreate();

  // Visible during start-up; the first tick of the start-up timer hides it
  // when there are saved settings.
  ::ShowWindow(mainHwnd, showCommand == SW_HIDE ? SW_SHOWNORMAL : showCommand);
  ::UpdateWindow(mainHwnd);
  return RunMessageLoop(settingsView);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  try {
    return Run(instance, showCommand);
  } catch (const std::exception& e) {
    ::MessageBoxW(nullptr, Cp1251ToWide(e.what()).c_str(), L"Quipstream", MB_OK | MB_ICONERROR);
    return 1;
  }
}
