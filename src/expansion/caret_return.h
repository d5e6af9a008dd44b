// [КУРСОР]: once the text is typed, the caret goes back to where the first
// marker stood, one Left for each character typed after it. The count is
// kept whatever way the characters are delivered: each way counts what it
// delivered (Typist::CharactersTyped), and a way that pastes a stretch
// counts the stretch's characters the same way.
#pragma once

#include <string_view>

#include "expansion/tag_table.h"

namespace qs {

class CaretReturn {
 public:
  // A marker reached: the first one starts the count, any later one does
  // nothing.
  void MarkerReached();
  // Characters typed into the text, each line break and each surrogate
  // pair counting one.
  void Typed(long long characters);
  // A key tag pressed: Tab, Enter and Shift+Enter each put one character
  // into the text; after any other key (an arrow, Ctrl+Enter) the caret
  // could be anywhere, and the marker is dropped.
  void KeyPressed(const TagRow& key);
  // The Left presses the run ends with: none without a marker, or once it
  // was dropped.
  long long LeftPresses() const { return state_ == State::Counting ? count_ : 0; }

 private:
  enum class State { NoMarker, Counting, Dropped };
  State state_ = State::NoMarker;
  long long count_ = 0;
};

// The characters a Windows-1251 text puts into the target: one per byte,
// a line break (CR LF, or a CR or LF alone) one.
long long TypedCharacters(std::string_view text);

}  // namespace qs
