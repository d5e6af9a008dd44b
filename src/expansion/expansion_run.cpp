#include "expansion/expansion_run.h"

#include <optional>
#include <utility>

#include "expansion/caret_return.h"
#include "expansion/computed_tags.h"
#include "expansion/stored_text.h"
#include "expansion/tag_scanner.h"
#include "expansion/tag_table.h"
#include "expansion/typing_way.h"

namespace qs {

namespace {

// The facts ChooseTypingWay needs, as the capture and the system give them.
TargetFacts FactsOf(const TypingTarget& target, TypingPort& typing) {
  TargetFacts facts;
  facts.hasFocusWindow = target.focus != 0;
  facts.targetClass = typing.WindowClassName(target.window);
  if (facts.hasFocusWindow) facts.focusClass = typing.WindowClassName(target.focus);
  facts.executable = typing.ExecutableName(target.window);
  return facts;
}

class Run {
 public:
  Run(const TypingTarget& target, TypingWay way, TypingPort& typing, ClipboardPort& clipboard,
      ClockPort& clock, StopRequest stopRequested)
      : window_(target.window), thread_(target.thread), focus_(target.focus), typing_(typing),
        typist_(typing, target.window, way, std::move(stopRequested)), clipboard_(clipboard),
        clock_(clock) {
    if (way == TypingWay::Paste && PastesWithShiftInsert(typing.WindowClassName(target.window))) {
      typist_.PasteWithShiftInsert();
    }
  }

  RunOutcome Step(const Segment& segment) {
    const std::optional<TagRow> tag =
        segment.kind == Segment::Kind::Tag ? FindTag(segment.text) : std::nullopt;
    if (tag && tag->action == TagAction::Key) {
      // Keyboard input keeps its order with the keys by itself.
      keysPending_ = typist_.way() == TypingWay::Post;
      const RunOutcome pressed = tag->modifier != 0 ? typist_.PressChord(tag->modifier, tag->vk)
                                                    : typist_.PressKey(tag->vk);
      caret_.KeyPressed(*tag);
      return pressed;
    }
    if (tag && tag->action == TagAction::CaretMarker) {
      caret_.MarkerReached();
      return RunOutcome::Completed;
    }
    // Every other step types characters.
    const long long typedBefore = typist_.CharactersTyped();
    const RunOutcome typed = TypeCharacters(segment, tag);
    caret_.Typed(typist_.CharactersTyped() - typedBefore);
    return typed;
  }

  // After the whole text: the last stretch pasted, the caret back to the marker.
  RunOutcome Finish() {
    if (const RunOutcome pasted = typist_.Flush(); pasted != RunOutcome::Completed) return pasted;
    return typist_.ReturnCaret(caret_.LeftPresses());
  }
  const RunNotes& notes() const { return typist_.notes(); }

 private:
  RunOutcome TypeCharacters(const Segment& segment, const std::optional<TagRow>& tag) {
    if (const RunOutcome caughtUp = CatchUpWithKeys(); caughtUp != RunOutcome::Completed) {
      return caughtUp;
    }
    if (segment.kind == Segment::Kind::Literal) return typist_.TypeText(focus_, segment.text);
    if (tag) return CarryOut(*tag);
    if (const auto character = UnicodeTagValue(segment.text)) {
      return typist_.TypeCharacter(focus_, *character);
    }
    return TypeUnrecognised(segment.text);
  }

  RunOutcome CarryOut(const TagRow& tag) {
    switch (tag.action) {
      case TagAction::DateTime:
        return TypeDateTime(typist_, focus_, clock_, tag.name);
      case TagAction::ClipboardNumber:
        return TypeClipboardNumber(typist_, focus_, clipboard_);
      case TagAction::ClipboardNumberInWords:
        return TypeClipboardNumberInWords(typist_, focus_, clipboard_);
      case TagAction::ClipboardAmountInWords:
        return TypeClipboardAmountInWords(typist_, focus_, clipboard_);
      case TagAction::Key:
      case TagAction::CaretMarker:
        break;  // carried out by Step
    }
    return RunOutcome::Completed;
  }

  // Characters are posted, keys are injected, and a window takes its posted
  // messages before its input: characters posted now would overtake keys
  // still waiting in the target's queue, behind a backlog of characters that
  // a slow target has not handled yet. And the focus that Tab or Enter may
  // move to another control changes only once the target has handled the
  // key. So before the next character the run lets the target work through
  // everything it was given. Then the characters follow the focus; a failed
  // query, or a thread without a focus window, keeps the last one.
  RunOutcome CatchUpWithKeys() {
    if (!keysPending_) return RunOutcome::Completed;
    keysPending_ = false;
    const RunOutcome caughtUp = typist_.CatchUp(focus_ != 0 ? focus_ : window_);
    if (caughtUp != RunOutcome::Completed) return caughtUp;
    const std::optional<WindowHandle> focus = typing_.FocusWindowOf(thread_);
    if (focus && *focus != 0) focus_ = *focus;
    return RunOutcome::Completed;
  }

  // Not a tag to us: the text goes out as it was written.
  RunOutcome TypeUnrecognised(std::string_view name) {
    for (const std::string_view part : {std::string_view("["), name, std::string_view("]")}) {
      const RunOutcome outcome = typist_.TypeText(focus_, part);
      if (outcome != RunOutcome::Completed) return outcome;
    }
    return RunOutcome::Completed;
  }

  const WindowHandle window_;
  const ThreadId thread_;
  WindowHandle focus_;
  TypingPort& typing_;
  Typist typist_;
  bool keysPending_ = false;
  CaretReturn caret_;
  ClipboardPort& clipboard_;
  ClockPort& clock_;
};

}  // namespace

RunOutcome RunExpansion(std::string_view pendingText, const TypingTarget& target,
                        TypingPort& typing, ClipboardPort& clipboard, ClockPort& clock,
                        StopRequest stopRequested, const ProgramLists& lists,
                        RunNotes* notes) {
  const TypingWay way = ChooseTypingWay(FactsOf(target, typing), lists);
  Run run(target, way, typing, clipboard, clock, std::move(stopRequested));
  const RunOutcome outcome = [&] {
    TagScanner scanner(pendingText);
    while (const std::optional<Segment> segment = scanner.Next()) {
      const RunOutcome stepped = run.Step(*segment);
      if (stepped != RunOutcome::Completed) return stepped;
    }
    return run.Finish();
  }();
  if (notes) *notes = run.notes();
  return outcome;
}

}  // namespace qs
