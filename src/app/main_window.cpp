#include "app/main_window.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/raised_flag.h"
#include "model/cp1251.h"
#include "model/handler_error.h"
#include "model/trim.h"
#include "settings/autostart.h"
#include "settings/settings_file.h"
#include "settings/settings_messages.h"
#include "settings/settings_recovery.h"

namespace qs {

namespace {

bool SettingsFileExists(const FilePort& files) { return SettingsFilePresent(files); }

// The leftovers of saves cut short go; the balloon tells when one of them
// had to stand in for a missing Settings.xml.
void TidySettingsFolder(const Platform& platform) {
  if (RecoverSettingsFolder(platform.files, platform.xml).restored) {
    platform.tray.ShowBalloon(SettingsRestoredMessage());
  }
}

}  // namespace

// The watcher asks a program's name inside the hook: the typing port's
// answer is one query to the system, no message to that program.
MainWindow::MainWindow(const Platform& platform)
    : platform_(platform),
      runs_(platform, *this, model_, abbreviations_),
      shared_(platform.sharedFolder, platform.files),
      abbreviations_(
          platform.keyboardHook,
          [this](TypedAbbreviation typed) { AbbreviationTyped(std::move(typed)); },
          [&typing = platform.typing](WindowHandle window) {
            return typing.ExecutableName(window);
          }) {}

// Every handler ends at the first error and shows it; the program goes on.
template <typename F>
void MainWindow::Guarded(F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    platform_.dialogs.ShowError(e.what());
  }
}

// ---------------------------------------------------------------------------
// Start-up and lifecycle

void MainWindow::FormCreate() {
  exitRequested_ = false;
  history_.ForgetLastText();
  trayHint_ = std::string(kAppTitle);
  platform_.tray.ShowIcon(ShownTrayHint());
  TidySettingsFolder(platform_);
  platform_.timers.SetTimerEnabled(TimerId::Startup, true);
  platform_.timers.SetTimerEnabled(TimerId::SettingsWatch, true);
}

void MainWindow::Timer1Timer() {
  // The start-up timer fires once. It is stopped before the reload, so that a
  // broken Settings.xml reports its error once rather than every 100 ms.
  platform_.timers.SetTimerEnabled(TimerId::Startup, false);
  Guarded([&] { Reload(); });
}

void MainWindow::BitBtn2Click() {
  Guarded([&] { Reload(); });
}

// The reload routine: every way out of the settings window ends here, so the
// snippet menu always mirrors the saved file, never unsaved edits. False
// when there is no file to reload, and nothing was touched.
bool MainWindow::Reload() {
  if (!SettingsFileExists(platform_.files)) return false;
  BeginReload();
  Load();
  EndReload();
  return true;
}

void MainWindow::BeginReload() {
  platform_.window.FocusSaveButton();
  platform_.window.HideMainWindow();
  platform_.tray.ShowIcon(ShownTrayHint());
  model_.ClearEntries();
  snippetMenu_.Clear();
  abbreviations_.Stop();
  history_.ForgetLastText();
}

void MainWindow::EndReload() {
  platform_.layout.ActivateRussianLayout();
  Button1Click();
  WatchAbbreviations();
  view_->ResetCommandStates();
}

void MainWindow::WatchAbbreviations() {
  if (!abbreviationsPaused_) abbreviations_.Watch(model_);
}

// The reload routine with the file the watch has already read whole: until
// then nothing was touched, so a file that does not read never empties the
// program. A file changed elsewhere is not the user clearing the history:
// what they copied stays in the menu, unless the new file turns monitoring
// off.
void MainWindow::ReloadFromOutside(EntryModel read, std::optional<FileStamp> stamp) {
  const ClipboardHistory::Kept kept = history_.Keep(model_);
  BeginReload();
  model_ = std::move(read);
  settingsWatch_.Accept(stamp);
  ApplyLoadedSettings({LoadStatus::Loaded, {}});
  EndReload();
  if (!model_.options().monitorClipboard) return;
  history_.Restore(kept, model_, snippetMenu_);
  searchIndex_.CatchUp(model_);
  search_->IndexChanged();
  RefreshTrayHint();
}

// A changed file that has not read for the quiet time: the message and the
// .bad copy any load gives, and the program keeps what it holds. Read once
// more, as the load would: mended meanwhile, it is taken in.
void MainWindow::ReportUnreadSettings() {
  const std::optional<FileStamp> stamp = SettingsStamp(platform_.files);
  EntryModel read;
  const LoadResult result = ReadSettingsFile(platform_.files, platform_.xml, read);
  switch (result.status) {
    case LoadStatus::Loaded: ReloadFromOutside(std::move(read), stamp); break;
    case LoadStatus::Failed: platform_.dialogs.ShowError(result.error); break;
    case LoadStatus::Missing: break;
  }
}

bool MainWindow::FormCloseQuery() {
  if (!SettingsFileExists(platform_.files)) exitRequested_ = true;
  if (exitRequested_) return true;
  BitBtn2Click();
  return false;
}

void MainWindow::FormClose() {
  UnregisterHotkeys();
  abbreviations_.Stop();
}

void MainWindow::FormShow() { platform_.window.RepaintControls(); }

void MainWindow::N1Click() {
  exitRequested_ = true;
  platform_.window.RequestClose();
}

void MainWindow::EndSession() {
  exitRequested_ = true;
  FormClose();
}

void MainWindow::N2Click() { OpenSettingsWindow(); }

void MainWindow::IconTrayDblClick() { OpenSettingsWindow(); }

void MainWindow::OpenSettingsWindow() {
  // A file that fails to load is reported, but the window still opens: the
  // broken file has been kept as Settings.xml.bad, and the user needs the
  // window to set things right.
  Guarded([&] { Load(); });
  platform_.timers.SetTimerEnabled(TimerId::ClipboardPoll, false);
  runs_.SettingsWindowOpening();
  UnregisterHotkeys();
  search_->Close();
  abbreviations_.Stop();
  platform_.window.ShowMainWindow();
}

void MainWindow::N6Click() {
  Guarded([&] {
    Load();
    Reload();
  });
}

void MainWindow::IconTrayMouseDown(MouseButton button, ScreenPoint at) {
  if (button != MouseButton::Right) return;
  switch (platform_.tray.TrackTrayMenu(at, model_.options().monitorClipboard,
                                       abbreviationsPaused_)) {
    case TrayCommand::ClearHistory:
      N6Click();
      BackToTheRun();
      break;
    case TrayCommand::PauseAbbreviations:
      PauseAbbreviationsClicked();
      BackToTheRun();
      break;
    case TrayCommand::ResumeAbbreviations:
      ResumeAbbreviationsClicked();
      BackToTheRun();
      break;
    case TrayCommand::Settings: N2Click(); break;
    case TrayCommand::Exit: N1Click(); break;
    case TrayCommand::None: BackToTheRun(); break;
  }
}

// The settings window may be open: its way out watches again, or not, as
// the pause stands then.
void MainWindow::PauseAbbreviationsClicked() {
  if (abbreviationsPaused_) return;
  abbreviationsPaused_ = true;
  abbreviations_.Stop();
  platform_.tray.SetGreyed(true);
  platform_.tray.SetHint(ShownTrayHint());
}

void MainWindow::ResumeAbbreviationsClicked() {
  if (!abbreviationsPaused_) return;
  abbreviationsPaused_ = false;
  if (!platform_.window.IsVisible()) WatchAbbreviations();
  platform_.tray.SetGreyed(false);
  platform_.tray.SetHint(ShownTrayHint());
}

// ---------------------------------------------------------------------------
// Settings file

void MainWindow::LoadSettings() {
  Guarded([&] { Load(); });
}

void MainWindow::Load() {
  if (!SettingsFileExists(platform_.files)) return;
  model_.ClearEntries();
  model_.ResetGroups();
  snippetMenu_.Clear();

  settingsWatch_.Accept(SettingsStamp(platform_.files));
  ApplyLoadedSettings(ReadSettingsFile(platform_.files, platform_.xml, model_));
}

// The model holds what was read: the index and the views follow it, then the
// file's options are applied, when it read.
void MainWindow::ApplyLoadedSettings(const LoadResult& result) {
  if (result.status == LoadStatus::Loaded) FollowSharedFolder();
  // The library's entries follow the user's own in every model read.
  if (shared_.following()) {
    model_.ReplaceSharedEntries(shared_.Rows());
    TellSharedClashes();
  }
  searchIndex_.Rebuild(model_);
  search_->IndexChanged();
  view_->ModelReloaded();
  if (result.status == LoadStatus::Failed) throw HandlerError(result.error);
  if (result.status == LoadStatus::Missing) return;  // removed between the two looks

  const Options& options = model_.options();
  if (options.hotkey != 0) RegisterHotkey(kSnippetHotkeyId, options.hotkey);
  RegisterSearchHotkey();
  if (options.autostart) {
    SetAutostart(platform_.registry, kAutostartValueName, platform_.files.ExecutablePath());
  } else {
    RemoveAutostart(platform_.registry, kAutostartValueName);
  }
  platform_.timers.SetTimerEnabled(TimerId::ClipboardPoll, options.monitorClipboard);
  RefreshTrayHint();
}

// A combination another program holds is told in a balloon; the program
// goes on without that hotkey.
HotkeyOutcome MainWindow::RegisterHotkey(int id, std::uint16_t value) {
  const std::string text = ShortcutText(value, platform_.hotkey);
  const HotkeyOutcome outcome = ApplyHotKey(platform_.hotkey, text, id, value);
  if (outcome == HotkeyOutcome::Refused) {
    platform_.tray.ShowBalloon(std::string("Не удалось назначить горячую клавишу "_cp1251) + text +
                               std::string(": она занята другой программой"_cp1251));
  }
  return outcome;
}

// Unlike the menu's hotkey, a search hotkey the file no longer names (or
// that names the menu's combination, which the menu keeps) is taken away.
void MainWindow::RegisterSearchHotkey() {
  const Options& options = model_.options();
  if (options.searchHotkey != 0 &&
      !SameCombination(options.hotkey, options.searchHotkey, platform_.hotkey)) {
    const HotkeyOutcome outcome = RegisterHotkey(kSearchHotkeyId, options.searchHotkey);
    if (outcome != HotkeyOutcome::NotRegistered) {
      searchHotkeyRegistered_ = outcome == HotkeyOutcome::Registered;
      return;
    }
  }
  if (searchHotkeyRegistered_) platform_.hotkey.Unregister(kSearchHotkeyId);
  searchHotkeyRegistered_ = false;
}

void MainWindow::UnregisterHotkeys() {
  platform_.hotkey.Unregister(kSnippetHotkeyId);
  if (searchHotkeyRegistered_) platform_.hotkey.Unregister(kSearchHotkeyId);
  searchHotkeyRegistered_ = false;
}

bool MainWindow::SaveSettings() {
  const FileResult result = SaveSettingsFile(platform_.files, model_);
  if (!result.ok) {
    TidySettingsFolder(platform_);
    platform_.dialogs.ShowError(result.error);
  }
  return result.ok;
}

void MainWindow::BitBtn1Click() {
  Guarded([&] {
    if (model_.RowCount() == 0) {
      platform_.dialogs.ShowMessage("Добавьте хотя бы одну запись!"_cp1251);
      return;
    }
    if (model_.options().hotkey == 0) {
      platform_.dialogs.ShowMessage("Программа не будет работать без назначенной горячей клавиши!"_cp1251);
      view_->FocusHotkeyField();
      return;
    }
    if (SameCombination(model_.options().hotkey, model_.options().searchHotkey, platform_.hotkey)) {
      platform_.dialogs.ShowMessage(
          "Горячая клавиша поиска совпадает с горячей клавишей для вызова контекстного меню: "
          "назначьте другую!"_cp1251);
      view_->FocusSearchHotkeyField();
      return;
    }
    // Another computer's save through a synced folder would be lost unseen.
    if (settingsWatch_.ChangedElsewhere(platform_.files) &&
        !platform_.dialogs.Confirm(OverwriteChangedQuestion(), kAppTitle)) {
      return;
    }
    if (!SaveSettings()) return;
    Reload();
  });
}

// ---------------------------------------------------------------------------
// Hotkeys, snippet menu and search window

void MainWindow::WMHotKey(int id) {
  Guarded([&] {
    if (search_->IsOpen()) {
      // The search window is in front: the target it opened over stays.
      if (id != kSnippetHotkeyId) return;
      search_->Close();
    } else if (const TypingTarget* formOver = runs_.FormTarget()) {
      // The form is in front: a pick made now goes where the form's will.
      target_ = *formOver;
    } else {
      CaptureTarget();
    }
    ForegroundPort& foreground = platform_.foreground;
    if (id == kSearchHotkeyId) {
      pickAt_ = foreground.CursorPos();
      search_->Open(pickAt_);
      return;
    }
    if (id != kSnippetHotkeyId) return;

    const ScreenPoint at = foreground.CursorPos();
    pickAt_ = at;
    SnippetMenuPopup();
    std::optional<int> tag;
    {
      // The menu's items stand for rows of the model as it is now.
      const RaisedFlag open(snippetMenuOpen_);
      tag = platform_.menus.TrackPopup(snippetMenu_.tree(), snippetMenu_.generation(), at);
    }
    if (tag) SnippetItemClick(*tag);
    BackToTheRun();
  });
}

void MainWindow::CaptureTarget() {
  ForegroundPort& foreground = platform_.foreground;
  const ThreadId thread = foreground.WindowThread(foreground.ForegroundWindow());
  // A failed query leaves the focus window of the last capture in place.
  if (const auto focus = foreground.FocusWindowOf(thread)) target_.focus = *focus;
  target_.thread = thread;
  target_.window = foreground.ForegroundWindow();
}

void MainWindow::SnippetMenuPopup() {
  platform_.foreground.SetForegroundWindow(platform_.window.Handle());
}

// The shared files' submenus are those of the library the model's rows came from.
void MainWindow::Button1Click() { snippetMenu_.Rebuild(model_, shared_.Sections()); }

// From the snippet menu and the search window alike.
void MainWindow::SnippetItemClick(int tag) {
  if (tag < 0 || static_cast<std::size_t>(tag) >= model_.RowCount()) return;
  const TextEntry& row = model_.Row(static_cast<std::size_t>(tag));
  Guarded([&] { runs_.Pick({Trim(row.longtext), row.shorttext, target_, pickAt_}); });
}

// ---------------------------------------------------------------------------
// Timers

void MainWindow::OnTimer(TimerId id) {
  switch (id) {
    case TimerId::Startup: Timer1Timer(); break;
    case TimerId::TrayHint: Timer2Timer(); break;
    case TimerId::Typing: Timer3Timer(); break;
    case TimerId::ClipboardPoll: Timer4Timer(); break;
    case TimerId::SettingsWatch: Timer5Timer(); break;
    case TimerId::SharedLibrary: SharedLibraryTimer(); break;
  }
}

void MainWindow::Timer3Timer() {
  Guarded([&] { runs_.Timer3Timer(); });
}

void MainWindow::AbbreviationTyped(TypedAbbreviation typed) {
  Guarded([&] {
    std::string menuText = MenuTextOf(typed);
    runs_.AbbreviationTyped(std::move(typed), std::move(menuText));
  });
}

// The hook reports the entry's text: its menu text is the first entry's
// with an abbreviation and that text, the form's title.
std::string MainWindow::MenuTextOf(const TypedAbbreviation& typed) const {
  for (const TextEntry& row : model_.Rows()) {
    if (!row.abbreviation.empty() && Trim(row.longtext) == typed.text) return row.shorttext;
  }
  return {};
}

void MainWindow::Timer4Timer() {
  // Errors of the poll are swallowed: the next tick starts afresh.
  try {
    const HistoryTick tick = history_.Tick(platform_.clipboard, model_, snippetMenu_);
    if (model_.RowCount() > searchIndex_.RowCount()) {
      searchIndex_.CatchUp(model_);
      search_->IndexChanged();
    }
    if (tick.hadText) RefreshTrayHint();
  } catch (const std::exception&) {
  }
}

// The settings window is the user's own editing of the file, and its ways
// out reload anyway; a run or an open snippet menu holds rows of the model.
// A look never starts inside another one's reload (an error report's
// message loop runs the timers).
// An open menu or search window shows rows by their place in the list:
// the list must not change under them.
bool MainWindow::ModelInUse() const {
  return platform_.window.IsVisible() || runs_.UnderWay() || snippetMenuOpen_ ||
         search_->IsOpen() || watching_;
}

void MainWindow::Timer5Timer() {
  if (ModelInUse()) return;
  const RaisedFlag watching(watching_);
  Guarded([&] {
    SettingsWatch::Look look = settingsWatch_.LookAt(platform_.files, platform_.xml);
    switch (look.verdict) {
      case SettingsWatch::Verdict::Reload: ReloadFromOutside(std::move(look.read), look.stamp); break;
      case SettingsWatch::Verdict::Report: ReportUnreadSettings(); break;
      case SettingsWatch::Verdict::Unchanged:
      case SettingsWatch::Verdict::Waiting: break;
    }
  });
}

void MainWindow::Timer2Timer() {
  Guarded([&] { RefreshTrayHint(); });
}

// The tray hint: the number of main entries (top-level items other than the
// clipboard submenu) and, while monitoring, the number of history items.
void MainWindow::RefreshTrayHint() {
  const std::string mainEntries = std::string("[основных записей: "_cp1251) +
                                  std::to_string(TopLevelEntryItemCount(model_)) + "]";
  std::string hint;
  if (!model_.options().monitorClipboard) {
    hint = std::string(kAppTitle) + "\r\n" + mainEntries;
  } else if (snippetMenu_.clipboardIndex()) {
    hint = std::string(kAppTitle) + "\r\n" + mainEntries + "\r\n" +
           std::string("[буфера обмена: "_cp1251) +
           std::to_string(snippetMenu_.HistoryItemCount()) + "]";
  } else {
    return;  // monitoring, but nothing captured yet: the hint stays as it is
  }
  if (hint == trayHint_) return;
  trayHint_ = std::move(hint);
  platform_.tray.SetHint(ShownTrayHint());
}

// The pause is told right under the title, where a hint cut short keeps it.
std::string MainWindow::ShownTrayHint() const {
  if (!abbreviationsPaused_) return trayHint_;
  const std::string_view paused = "сокращения приостановлены"_cp1251;
  std::string hint = trayHint_;
  const std::size_t lineEnd = hint.find("\r\n");
  if (lineEnd == std::string::npos) return hint.append("\r\n").append(paused);
  return hint.insert(lineEnd + 2, std::string(paused) + "\r\n");
}

// ---------------------------------------------------------------------------
// The shared library

// The folder the options name is followed from each read of Settings.xml
// on; a new one brings its offline copy's entries at once. The look at the
// folder ticks only while there is one. Each read takes the library's
// entries as they are now.
void MainWindow::FollowSharedFolder() {
  const bool wasFollowing = shared_.following();
  shared_.Follow(model_.options().sharedFolder);
  if (shared_.following() != wasFollowing) {
    platform_.timers.SetTimerEnabled(TimerId::SharedLibrary, shared_.following());
  }
  // The first look of a new folder reads its offline copy; the rows are
  // taken into the model right after, by the load.
  if (shared_.following()) {
    for (const std::string& message : shared_.Look().messages) platform_.tray.ShowBalloon(message);
  }
  sharedPending_ = false;
}

// A change waits while the model is in use (the settings window, a run, an
// open menu); the balloons do not.
void MainWindow::SharedLibraryTimer() {
  Guarded([&] {
    const SharedEntries::Tick tick = shared_.Look();
    for (const std::string& message : tick.messages) platform_.tray.ShowBalloon(message);
    if (tick.changed) sharedPending_ = true;
    if (sharedPending_ && !ModelInUse()) ApplySharedEntries();
  });
}

// The library's entries take their place after the user's own; the history
// keeps its rows and items, which come after them.
void MainWindow::ApplySharedEntries() {
  sharedPending_ = false;
  const ClipboardHistory::Kept kept = history_.Keep(model_);
  model_.TakeHistoryRows();
  model_.ReplaceSharedEntries(shared_.Rows());
  Button1Click();
  history_.Restore(kept, model_, snippetMenu_);
  searchIndex_.Rebuild(model_);
  search_->IndexChanged();
  WatchAbbreviations();
  RefreshTrayHint();
  TellSharedClashes();
}

void MainWindow::TellSharedClashes() {
  for (const std::string& message : shared_.TakeClashMessages(model_.Rows())) {
    platform_.tray.ShowBalloon(message);
  }
}

}  // namespace qs
