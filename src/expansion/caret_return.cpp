#include "expansion/caret_return.h"

#include "platform/key_codes.h"

namespace qs {

namespace {

// A key that types one character where the caret stands (a tab, a line
// break in a text field); any other one moves the caret or sends the form.
bool TypesOneCharacter(const TagRow& key) {
  if (key.vk == kVkTab) return key.modifier == 0;
  if (key.vk == kVkReturn) return key.modifier == 0 || key.modifier == kVkShift;
  return false;
}

}  // namespace

void CaretReturn::MarkerReached() {
  if (state_ == State::NoMarker) state_ = State::Counting;
}

void CaretReturn::Typed(long long characters) {
  if (state_ == State::Counting) count_ += characters;
}

void CaretReturn::KeyPressed(const TagRow& key) {
  if (state_ != State::Counting) return;
  if (TypesOneCharacter(key)) {
    ++count_;
  } else {
    state_ = State::Dropped;
  }
}

long long TypedCharacters(std::string_view text) {
  long long count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++count;
  }
  return count;
}

}  // namespace qs
