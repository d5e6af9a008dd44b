// The typing runs of picks (the snippet menu, the search window, a typed
// abbreviation), one at a time, each through its stages: the form that asks
// for the text's fields, the wait for the target window to come back, the
// erase of an abbreviation, the text, the abbreviation's ending key. The
// main window hands it the picks and the events; it owns what the runs
// share: the pending caption, the typing timer, the outcome balloons, the
// run-under-way flag the abbreviation watcher reads, the keys the hook
// holds, and the values given in forms this session.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activation/abbreviation_watcher.h"
#include "expansion/abbreviation_run.h"
#include "expansion/form_fields.h"
#include "model/entry_model.h"
#include "platform/platform.h"
#include "ui/field_memory.h"
#include "ui/fill_form_port.h"

namespace qs {

inline constexpr std::string_view kAppTitle = "Quipstream";

// What the runs ask of the program around them.
class RunQueueOwner {
 public:
  virtual ~RunQueueOwner() = default;
  // «Выход», log-off or shut-down: nothing more is typed.
  virtual bool Leaving() const = 0;
  // The search window is open over the run's window: the run waits.
  virtual bool SearchWindowOpen() const = 0;
};

// One pick, as its entry gave it: the inserted text (stored, trimmed), the
// entry's menu text (the form's title), the window to type into and where
// the pick was made (the form opens there).
struct EntryPick {
  std::string text;
  std::string menuText;
  TypingTarget target;
  ScreenPoint at;
};

class RunQueue {
 public:
  RunQueue(const Platform& platform, RunQueueOwner& owner, const EntryModel& model,
           AbbreviationWatcher& abbreviations);

  // Forms open through this port from now on; none: a text with fields is
  // typed with their defaults.
  void SetForms(FillFormPort* forms) { forms_ = forms; }

  // A pick from the snippet menu or the search window: its run starts now,
  // or after those before it.
  void Pick(EntryPick pick);
  // An abbreviation found by the keyboard hook, `menuText` its entry's.
  void AbbreviationTyped(TypedAbbreviation typed, std::string menuText);
  // Timer3: the armed run starts.
  void Timer3Timer();
  // The settings window opens: what waits is dropped, and the run under
  // way stops at its next question.
  void SettingsWindowOpening();
  // A menu of ours took the front during a run: the run's window comes back.
  void BackToTheRun();

  // The window the open form asks for; none while no form is open.
  const TypingTarget* FormTarget() const { return asking_ ? &askingFor_ : nullptr; }
  // Armed, asking its fields, typing, or waiting its turn.
  bool UnderWay() const { return armed_ || typing_ || asking_ || !queued_.empty(); }
  const FieldMemory& fieldMemory() const { return memory_; }

 private:
  struct QueuedRun {
    std::string text;      // nested entries brought in
    std::string menuText;
    TypingTarget target;
    ScreenPoint at;
    std::vector<FormField> fields;  // the form's inputs; none: no form
    std::optional<AbbreviationEdges> abbreviation;  // what to erase first, what to type last
  };

  QueuedRun Prepare(std::string_view text, std::string menuText, const TypingTarget& target,
                    ScreenPoint at) const;
  void Start(QueuedRun run);
  void AskFields(QueuedRun run);
  void AskAbbreviationFields(QueuedRun run);
  std::optional<FieldValues> Ask(const QueuedRun& run);
  void Arm(QueuedRun run);
  void Type(const QueuedRun& run, HeldKeysPort& held);
  void ShowOutcome(RunOutcome outcome);
  void ShowNotes(std::optional<RunOutcome> outcome, const RunNotes& notes);
  void StartNext();
  void RunStateChanged();
  void PassEndingKey(const TypedAbbreviation& typed);
  void TypeHeldKeys(WindowHandle window, HeldKeysPort& held);
  InjectedKeyCount PassedHook();
  bool RunMustStop();

  Platform platform_;
  RunQueueOwner& owner_;
  const EntryModel& model_;
  AbbreviationWatcher& abbreviations_;
  FillFormPort* forms_ = nullptr;
  FieldMemory memory_;
  // One run armed (Timer3 enabled), asking or typing at a time; picks made
  // meanwhile wait their turn, so two runs never interleave.
  bool armed_ = false;
  bool asking_ = false;
  bool typing_ = false;
  WindowHandle typingInto_ = 0;  // the target of the run under way
  TypingTarget askingFor_;       // the target of the form open
  QueuedRun armedRun_;
  std::deque<QueuedRun> queued_;
  // A run has typed since the program last had none under way.
  bool typedSinceIdle_ = false;
};

}  // namespace qs
