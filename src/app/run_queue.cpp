#include "app/run_queue.h"

#include <exception>
#include <utility>

#include "app/raised_flag.h"
#include "model/cp1251.h"
#include "model/trim.h"
#include "platform/key_codes.h"

namespace qs {

namespace {

// How often a run held by the search window looks whether it has closed.
constexpr int kSearchWaitStepMs = 50;
constexpr std::string_view kRunLeftMessage = "Вы перешли в другое окно, вставка прервана"_cp1251;

// The hook's hold as it stands once its first keys have been taken: they
// come first, then whatever the hook holds still. Reported broken, so that
// the run types back the ending key and nothing else before them.
class TakenHold final : public HeldKeysPort {
 public:
  TakenHold(HeldKeysPort& hold, std::vector<HookedKey> taken)
      : hold_(hold), taken_(std::move(taken)) {}
  bool HoldIntact() override { return false; }
  std::vector<HookedKey> TakeHeldKeys() override {
    if (!taken_.empty()) return std::exchange(taken_, {});
    return hold_.TakeHeldKeys();
  }

 private:
  HeldKeysPort& hold_;
  std::vector<HookedKey> taken_;
};

}  // namespace

RunQueue::RunQueue(const Platform& platform, RunQueueOwner& owner, const EntryModel& model,
                   AbbreviationWatcher& abbreviations)
    : platform_(platform), owner_(owner), model_(model), abbreviations_(abbreviations) {}

// The entries brought in by [Запись:…] are looked up as the list is now,
// trimmed as a pick's text is; the form asks the fields of the whole.
RunQueue::QueuedRun RunQueue::Prepare(std::string_view text, std::string menuText,
                                      const TypingTarget& target, ScreenPoint at) const {
  const EntryTextLookup lookup = [this](std::string_view name) -> std::optional<std::string> {
    for (const TextEntry& row : model_.Rows()) {
      if (!row.IsHistoryRow() && row.shorttext == name) return Trim(row.longtext);
    }
    return std::nullopt;
  };
  QueuedRun run;
  run.text = ExpandNestedEntries(text, lookup, menuText);
  run.fields = FieldsOf(run.text);
  run.menuText = std::move(menuText);
  run.target = target;
  run.at = at;
  return run;
}

void RunQueue::Pick(EntryPick pick) {
  QueuedRun run = Prepare(pick.text, std::move(pick.menuText), pick.target, pick.at);
  if (armed_ || typing_ || asking_) {
    queued_.push_back(std::move(run));
    return;
  }
  Start(std::move(run));
}

void RunQueue::Start(QueuedRun run) {
  if (run.fields.empty()) {
    Arm(std::move(run));
  } else {
    AskFields(std::move(run));
  }
}

// The form takes the front from the target: after it, the run is armed as
// any pick is, and the target comes back. Cancelled, only the target comes
// back (and an abbreviation's ending key, where the user left it).
void RunQueue::AskFields(QueuedRun run) {
  const std::optional<FieldValues> values = Ask(run);
  // «Выход» or the settings window while the form was open: what waited is
  // gone, and so is this run.
  if (owner_.Leaving() || platform_.window.IsVisible()) {
    RunStateChanged();
    return;
  }
  if (values) {
    run.text = FillFields(run.text, *values);
  } else if (run.abbreviation) {
    run.text.clear();
    run.abbreviation->erase = 0;
  } else {
    platform_.foreground.SetForegroundWindow(run.target.window);
    RunStateChanged();
    StartNext();
    return;
  }
  run.fields.clear();
  Arm(std::move(run));
}

// While the form is open, the queue waits behind it and no abbreviation is
// matched. A form that cannot open is told, and types nothing.
std::optional<FieldValues> RunQueue::Ask(const QueuedRun& run) {
  const RaisedFlag asking(asking_);
  askingFor_ = run.target;
  RunStateChanged();
  if (!forms_) return FieldValues{};
  try {
    return forms_->Ask(run.menuText, run.fields, run.at, memory_);
  } catch (const std::exception& e) {
    platform_.dialogs.ShowError(e.what());
    return std::nullopt;
  }
}

// The text goes into the caption as the pending text, the target comes
// back, and Timer3 starts the run 100 ms later.
void RunQueue::Arm(QueuedRun run) {
  armedRun_ = std::move(run);
  armed_ = true;
  RunStateChanged();
  // An abbreviation's form cancelled leaves only its ending key to type.
  if (!armedRun_.text.empty()) platform_.window.SetCaption(armedRun_.text);
  platform_.foreground.SetForegroundWindow(armedRun_.target.window);
  platform_.timers.SetTimerEnabled(TimerId::Typing, true);
}

void RunQueue::Timer3Timer() {
  platform_.timers.SetTimerEnabled(TimerId::Typing, false);
  if (!armed_ || typing_) return;
  armed_ = false;
  const QueuedRun run = std::move(armedRun_);

  platform_.foreground.SetForegroundWindow(run.target.window);
  Type(run, abbreviations_);
}

void RunQueue::SettingsWindowOpening() {
  // Picks still waiting would type with the window in front: they go, as
  // the run under way does (its stop request sees the window).
  if (armed_) platform_.window.SetCaption(kAppTitle);
  armed_ = false;
  platform_.timers.SetTimerEnabled(TimerId::Typing, false);
  queued_.clear();
  RunStateChanged();
}

// The abbreviation's window is in front already (the user is typing in
// it), and the user waits for the text: no pending caption, no timer.
// Found just before a run got under way, it goes: its erase would go out
// after that run, wherever the run had left the caret.
void RunQueue::AbbreviationTyped(TypedAbbreviation typed, std::string menuText) {
  if (owner_.Leaving() || UnderWay()) {
    if (!owner_.Leaving() && !typedSinceIdle_) PassEndingKey(typed);
    TypeHeldKeys(typed.target.window, abbreviations_);
    return;
  }
  QueuedRun run = Prepare(typed.text, std::move(menuText), typed.target,
                          platform_.foreground.CursorPos());
  run.abbreviation = typed.edges;
  if (run.fields.empty()) {
    Type(run, abbreviations_);
  } else {
    AskAbbreviationFields(std::move(run));
  }
}

// The hook holds the user's keys from the match until the ending key is
// typed; the form's own keys must not be held, so the hold ends before it
// opens. Keys held by then were typed after the ending key, and must reach
// the field before anything else: they go there now, after the ending key,
// and the abbreviation, no longer right before the caret, is not expanded.
// A hold broken already leaves the same (the run types the ending key
// alone, the keys held after it).
void RunQueue::AskAbbreviationFields(QueuedRun run) {
  if (abbreviations_.HoldIntact()) {
    std::vector<HookedKey> taken = abbreviations_.TakeHeldKeys();
    if (taken.empty()) {
      AskFields(std::move(run));
      return;
    }
    TakenHold hold(abbreviations_, std::move(taken));
    Type(run, hold);
    return;
  }
  Type(run, abbreviations_);
}

// The hook kept the ending key from the program. Nothing has been typed
// since, so where the caret is, it still ends the user's word, and goes
// there: unless another window is in front by now, or a modifier held
// would make a shortcut of it.
void RunQueue::PassEndingKey(const TypedAbbreviation& typed) {
  if (platform_.foreground.ForegroundWindow() != typed.target.window) return;
  TypingPort& typing = platform_.typing;
  if (typing.ModifierKeyDown()) return;
  const std::uint8_t vk = typed.edges.ending == EndingKey::Space ? kVkSpace
                          : typed.edges.ending == EndingKey::Tab ? kVkTab
                                                                 : kVkReturn;
  const std::uint8_t scan = typing.ScanCodeOf(vk);
  typing.KeyEvent(vk, scan, 0);
  typing.KeyEvent(vk, scan, kKeyUp);
}

// Without the hook (the settings window opened meanwhile) there is nothing
// for our keys to pass.
InjectedKeyCount RunQueue::PassedHook() {
  if (!abbreviations_.hooked()) return {};
  return [this] { return abbreviations_.injectedKeysSeen(); };
}

// The keys the user typed since the abbreviation's match, held by the hook,
// follow its ending key into the same window. Where another window is in
// front by now they have no place left, and go.
void RunQueue::TypeHeldKeys(WindowHandle window, HeldKeysPort& held) {
  const bool deliver = platform_.foreground.ForegroundWindow() == window;
  ReleaseHeldKeys(held, platform_.typing, PassedHook(), deliver);
}

// The keyboard hook matches no abbreviation while a run is armed, asking,
// typing or waiting its turn: an erase sent later would land wherever the
// run had left the caret.
void RunQueue::RunStateChanged() {
  const bool underWay = UnderWay();
  if (!underWay) typedSinceIdle_ = false;
  abbreviations_.SetRunUnderWay(underWay);
}

// A menu of ours opened during a run took the foreground from the run's
// window: it goes back, so that the rest of the run's keys land there.
void RunQueue::BackToTheRun() {
  if (typing_) platform_.foreground.SetForegroundWindow(typingInto_);
}

// Asked by the run each time it has handled the program's messages, which
// is where the user reaches the program. «Выход», log-off and shut-down end
// the run, and so does the settings window opened from the tray, whose
// buttons the run's keys would press. The search window opened over the run
// holds it, as the modal menus do, so that its keys never go into the
// search field; then the run's window comes back to the front.
bool RunQueue::RunMustStop() {
  if (owner_.SearchWindowOpen()) {
    while (owner_.SearchWindowOpen() && !owner_.Leaving()) platform_.typing.Pause(kSearchWaitStepMs);
    BackToTheRun();
  }
  return owner_.Leaving() || platform_.window.IsVisible();
}

// One run, then the next one waiting.
void RunQueue::Type(const QueuedRun& run, HeldKeysPort& held) {
  std::optional<RunOutcome> outcome;
  RunNotes notes;
  typing_ = true;
  typedSinceIdle_ = true;
  typingInto_ = run.target.window;
  RunStateChanged();
  try {
    const StopRequest stop = [this] { return RunMustStop(); };
    // A copy: the settings window opened meanwhile reads the options anew.
    const std::string emulateIn = model_.options().emulateIn;
    const std::string pasteIn = model_.options().pasteIn;
    const ProgramLists lists{.emulateIn = emulateIn, .pasteIn = pasteIn};
    if (run.abbreviation) {
      outcome = RunAbbreviationExpansion(run.text, *run.abbreviation, run.target, platform_.typing,
                                         platform_.clipboard, platform_.clock, PassedHook(), &held,
                                         stop, lists, &notes);
    } else {
      outcome = RunExpansion(run.text, run.target, platform_.typing, platform_.clipboard,
                             platform_.clock, stop, lists, &notes);
    }
  } catch (const std::exception& e) {
    // Ends the run like a failed clipboard tag: reported, caption kept.
    platform_.dialogs.ShowError(e.what());
  }
  typing_ = false;
  RunStateChanged();
  if (run.abbreviation) {
    try {
      TypeHeldKeys(run.target.window, held);
    } catch (const std::exception& e) {
      platform_.dialogs.ShowError(e.what());
    }
  }
  if (owner_.Leaving()) return;  // the program is ending: no more runs

  if (outcome) ShowOutcome(*outcome);
  ShowNotes(outcome, notes);
  StartNext();
}

// Once per run. A clipboard that did not come back outweighs every other
// word; a stretch typed rather than pasted is told when nothing else is.
void RunQueue::ShowNotes(std::optional<RunOutcome> outcome, const RunNotes& notes) {
  if (notes.clipboardNotRestored) {
    platform_.tray.ShowBalloon(
        "Не удалось вернуть прежнее содержимое буфера обмена: его заняла другая программа"_cp1251);
  } else if (notes.typedInsteadOfPasting && outcome == RunOutcome::Completed) {
    platform_.tray.ShowBalloon(
        "Программа не приняла вставку из буфера обмена: текст набран с клавиатуры"_cp1251);
  }
}

void RunQueue::ShowOutcome(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Completed:
      platform_.window.SetCaption(kAppTitle);
      break;
    case RunOutcome::TargetRefused:
      platform_.window.SetCaption(kAppTitle);
      platform_.tray.ShowBalloon(
          "Не удалось вставить текст: окно программы, запущенной от имени администратора, не принимает ввод"_cp1251);
      break;
    case RunOutcome::TargetClosed:
      platform_.window.SetCaption(kAppTitle);
      platform_.tray.ShowBalloon("Окно закрылось, вставка прервана"_cp1251);
      break;
    case RunOutcome::TargetLeft:
      platform_.window.SetCaption(kAppTitle);
      platform_.tray.ShowBalloon(kRunLeftMessage);
      break;
    case RunOutcome::ClipboardUnavailable:
      // The run ends where the clipboard tag stood; the caption keeps the text.
      platform_.dialogs.ShowError("Cannot open clipboard");
      break;
    case RunOutcome::Stopped:
      // Only an exit (returned before) or the settings window stops a run.
      platform_.window.SetCaption(kAppTitle);
      platform_.tray.ShowBalloon(kRunLeftMessage);
      break;
  }
}

void RunQueue::StartNext() {
  if (queued_.empty() || armed_ || typing_ || asking_) return;
  QueuedRun next = std::move(queued_.front());
  queued_.pop_front();
  Start(std::move(next));
}

}  // namespace qs
