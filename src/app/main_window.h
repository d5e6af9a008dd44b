// The main window's lifecycle: start-up, the reload routine, the tray icon
// and its menu, the hotkeys, the snippet menu, the search index and the
// clipboard poll; picks and typed abbreviations go to the run queue. The
// Win32 window forwards its messages to these handlers;
// each handler catches what ends it and shows it in the error report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "activation/abbreviation_watcher.h"
#include "activation/clipboard_history.h"
#include "activation/hotkey.h"
#include "activation/search_index.h"
#include "activation/snippet_menu.h"
#include "app/run_queue.h"
#include "app/shared_entries.h"
#include "model/entry_model.h"
#include "platform/platform.h"
#include "settings/settings_file.h"
#include "settings/settings_watch.h"
#include "ui/fill_form_port.h"
#include "ui/search_window_hook.h"
#include "ui/settings_view_hook.h"

namespace qs {

enum class MouseButton { Left, Right, Middle };

class MainWindow final : private RunQueueOwner {
 public:
  explicit MainWindow(const Platform& platform);

  void SetSettingsView(SettingsViewHook* view) { view_ = view ? view : &noView_; }
  void SetSearchWindow(SearchWindowHook* search) { search_ = search ? search : &noSearch_; }
  // The form that asks a pick's fields; none: their defaults are typed.
  void SetForms(FillFormPort* forms) { runs_.SetForms(forms); }

  // Start-up and lifecycle.
  void FormCreate();
  void Timer1Timer();
  void BitBtn2Click();     // the reload routine
  bool FormCloseQuery();   // true: the window may close and the program ends
  void FormClose();
  void FormShow();
  void N1Click();          // "Выход"
  void N2Click();          // "Настройки"
  void N6Click();          // "Очистить историю буфера"
  void IconTrayDblClick();
  void IconTrayMouseDown(MouseButton button, ScreenPoint at);
  // «Приостановить сокращения» / «Возобновить сокращения»: while paused the
  // hook is removed and no abbreviation expands; the hotkeys still work.
  // Nothing of it is saved: a new start is never paused.
  void PauseAbbreviationsClicked();
  void ResumeAbbreviationsClicked();
  bool abbreviationsPaused() const { return abbreviationsPaused_; }
  // Log-off and shut-down are never refused; the program leaves as "Выход" does.
  bool QueryEndSession() { return true; }
  void EndSession();

  // Settings file.
  void LoadSettings();
  // Writes Settings.xml; false (after telling the user why) when it failed.
  bool SaveSettings();
  // "Сохранить": checks, writes Settings.xml, then the reload routine. A
  // failed write leaves the window open with every edit in place.
  void BitBtn1Click();

  // Hotkeys, snippet menu and search window.
  void WMHotKey(int id);
  void Button1Click();  // fills the snippet menu from the model
  void SnippetItemClick(int tag);
  void SnippetMenuPopup();

  // An abbreviation typed in another program (from the hook's posted
  // message): typed at once, after its form when it has fields; never
  // while a run is under way.
  void AbbreviationTyped(TypedAbbreviation typed);

  // Timers.
  void OnTimer(TimerId id);
  void Timer2Timer();  // tray hint
  void Timer3Timer();  // typing run
  void Timer4Timer();  // clipboard poll
  void Timer5Timer();  // the watch on Settings.xml
  void SharedLibraryTimer();  // the look at the shared folder

  EntryModel& model() { return model_; }
  const EntryModel& model() const { return model_; }
  const SnippetMenu& snippetMenu() const { return snippetMenu_; }
  const SearchIndex& searchIndex() const { return searchIndex_; }
  const TypingTarget& target() const { return target_; }
  const RunQueue& runs() const { return runs_; }
  bool exitRequested() const { return exitRequested_; }

 private:
  template <typename F>
  void Guarded(F&& body);
  bool Reload();
  void BeginReload();
  void EndReload();
  void ReloadFromOutside(EntryModel read, std::optional<FileStamp> stamp);
  void ReportUnreadSettings();
  void Load();
  void ApplyLoadedSettings(const LoadResult& result);
  void OpenSettingsWindow();
  void CaptureTarget();
  HotkeyOutcome RegisterHotkey(int id, std::uint16_t value);
  void RegisterSearchHotkey();
  void UnregisterHotkeys();
  void BackToTheRun() { runs_.BackToTheRun(); }
  std::string MenuTextOf(const TypedAbbreviation& typed) const;
  // RunQueueOwner
  bool Leaving() const override { return exitRequested_; }
  bool SearchWindowOpen() const override { return search_->IsOpen(); }
  void RefreshTrayHint();
  std::string ShownTrayHint() const;
  void WatchAbbreviations();
  bool ModelInUse() const;
  void FollowSharedFolder();
  void ApplySharedEntries();
  void TellSharedClashes();

  Platform platform_;
  SettingsViewHook noView_;
  SettingsViewHook* view_ = &noView_;
  EntryModel model_;
  SnippetMenu snippetMenu_;
  SearchIndex searchIndex_;
  SearchWindowHook noSearch_;
  SearchWindowHook* search_ = &noSearch_;
  bool searchHotkeyRegistered_ = false;
  ClipboardHistory history_;
  TypingTarget target_;
  bool exitRequested_ = false;
  std::string trayHint_;  // without the pause's line
  bool abbreviationsPaused_ = false;
  // Where the last hotkey opened the menu or the search window: a form
  // for their pick opens there.
  ScreenPoint pickAt_;
  RunQueue runs_;
  SettingsWatch settingsWatch_;
  bool snippetMenuOpen_ = false;
  bool watching_ = false;  // a look, or the reload it started, is under way
  SharedEntries shared_;
  bool sharedPending_ = false;  // a change of the library waits for the model to be free
  // Watches while the settings window is closed; declared last, so that its
  // hook goes first.
  AbbreviationWatcher abbreviations_;
};

}  // namespace qs
