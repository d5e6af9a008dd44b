#include "library/json_cursor.h"

#include <cstring>

#include "model/cp1251.h"

namespace qs {

namespace {

constexpr std::size_t kMaxDepth = 256;  // deeper text is refused, not a crash

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

JsonCursor::JsonCursor(std::string_view text) : text_(text) {}

bool JsonCursor::Fail() {
  if (ok_) {
    ok_ = false;
    errorAt_ = at_;
  }
  return false;
}

void JsonCursor::SkipSpace() {
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
    ++at_;
  }
}

JsonCursor::Kind JsonCursor::Peek() {
  if (!ok_) return Kind::Bad;
  SkipSpace();
  if (at_ >= text_.size()) return Kind::End;
  switch (text_[at_]) {
    case '{': return Kind::Object;
    case '[': return Kind::Array;
    case '"': return Kind::String;
    case 't': case 'f': case 'n': return Kind::Literal;
    default:
      return (text_[at_] == '-' || (text_[at_] >= '0' && text_[at_] <= '9')) ? Kind::Number
                                                                             : Kind::Bad;
  }
}

bool JsonCursor::Finish() { return Peek() == Kind::End || Fail(); }

bool JsonCursor::EnterObject() {
  if (Peek() != Kind::Object) return Fail();
  if (firsts_.size() >= kMaxDepth) return Fail();
  ++at_;
  firsts_.push_back(1);
  return true;
}

bool JsonCursor::EnterArray() {
  if (Peek() != Kind::Array) return Fail();
  if (firsts_.size() >= kMaxDepth) return Fail();
  ++at_;
  firsts_.push_back(1);
  return true;
}

// Before a member or an item: the closing bracket ends the list, else a
// comma must stand between two.
bool JsonCursor::ContinueList(char close, bool& more) {
  more = false;
  if (!ok_ || firsts_.empty()) return Fail();
  SkipSpace();
  if (at_ >= text_.size()) return Fail();
  const bool first = firsts_.back() != 0;
  if (text_[at_] == close) {
    ++at_;
    firsts_.pop_back();
    return true;
  }
  if (!first) {
    if (text_[at_] != ',') return Fail();
    ++at_;
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == close) return Fail();  // a trailing comma
  }
  firsts_.back() = 0;
  more = true;
  return true;
}

bool JsonCursor::NextMember(std::string& key) {
  bool more = false;
  if (!ContinueList('}', more) || !more) return false;
  SkipSpace();
  if (at_ >= text_.size() || text_[at_] != '"' || !ParseString(key)) return Fail();
  SkipSpace();
  if (at_ >= text_.size() || text_[at_] != ':') return Fail();
  ++at_;
  return true;
}

bool JsonCursor::NextItem() {
  bool more = false;
  return ContinueList(']', more) && more;
}

bool JsonCursor::ReadString(std::string& out) {
  if (Peek() != Kind::String) return false;
  return ParseString(out);
}

// At the opening quote. The plain stretches between escapes are copied in
// one piece: most texts hold no escape but their line breaks.
bool JsonCursor::ParseString(std::string& result) {
  std::string& out = scratch_;
  out.clear();
  ++at_;
  for (;;) {
    std::size_t run = at_;
    while (run < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[run]);
      if (c == '"' || c == '\\' || c < 0x20) break;
      ++run;
    }
    out.append(text_.data() + at_, run - at_);
    at_ = run;
    if (at_ >= text_.size()) return Fail();
    const char c = text_[at_];
    if (c == '"') {
      ++at_;
      result.assign(out);
      return true;
    }
    if (c != '\\') return Fail();  // a raw control character
    if (++at_ >= text_.size()) return Fail();
    switch (text_[at_++]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        auto unit = [&](char32_t& value) {
          if (at_ + 4 > text_.size()) return false;
          value = 0;
          for (int i = 0; i < 4; ++i) {
            const int h = HexValue(text_[at_ + i]);
            if (h < 0) return false;
            value = value * 16 + static_cast<char32_t>(h);
          }
          at_ += 4;
          return true;
        };
        char32_t value = 0;
        if (!unit(value)) return Fail();
        if (value >= 0xD800 && value < 0xDC00 && at_ + 1 < text_.size() && text_[at_] == '\\' &&
            text_[at_ + 1] == 'u') {
          const std::size_t back = at_;
          at_ += 2;
          char32_t low = 0;
          if (unit(low) && low >= 0xDC00 && low < 0xE000) {
            value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
          } else {
            at_ = back;
          }
        }
        // A lone surrogate has no character: it stands as U+FFFD.
        if (value >= 0xD800 && value < 0xE000) value = 0xFFFD;
        AppendUtf8(out, value);
        break;
      }
      default:
        --at_;
        return Fail();
    }
  }
}

bool JsonCursor::ParseNumber() {
  const std::size_t start = at_;
  auto digits = [&] {
    const std::size_t from = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > from;
  };
  if (at_ < text_.size() && text_[at_] == '-') ++at_;
  if (at_ < text_.size() && text_[at_] == '0') {
    ++at_;
  } else if (!digits()) {
    return Fail();
  }
  if (at_ < text_.size() && text_[at_] == '.') {
    ++at_;
    if (!digits()) return Fail();
  }
  if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
    ++at_;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
    if (!digits()) return Fail();
  }
  return at_ > start;
}

bool JsonCursor::ReadInteger(std::int64_t& out) {
  if (Peek() != Kind::Number) return false;
  const std::size_t start = at_;
  if (!ParseNumber()) return false;
  const std::string_view number = text_.substr(start, at_ - start);
  const bool negative = number.front() == '-';
  std::uint64_t value = 0;
  for (char c : number.substr(negative ? 1 : 0)) {
    if (c < '0' || c > '9' || value > (UINT64_MAX - 9) / 10) {
      at_ = start;  // a fraction, an exponent or too large: no integer
      return false;
    }
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > static_cast<std::uint64_t>(INT64_MAX)) {
    at_ = start;
    return false;
  }
  out = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  return true;
}

bool JsonCursor::ReadNull() {
  if (Peek() != Kind::Literal || text_.substr(at_, 4) != "null") return false;
  at_ += 4;
  return true;
}

void JsonCursor::SkipValue() {
  std::string scratch;
  switch (Peek()) {
    case Kind::Object:
      EnterObject();
      while (NextMember(scratch)) SkipValue();
      return;
    case Kind::Array:
      EnterArray();
      while (NextItem()) SkipValue();
      return;
    case Kind::String:
      ParseString(scratch);
      return;
    case Kind::Number:
      ParseNumber();
      return;
    case Kind::Literal:
      for (std::string_view word : {"true", "false", "null"}) {
        if (text_.substr(at_, word.size()) == word) {
          at_ += word.size();
          return;
        }
      }
      Fail();
      return;
    case Kind::End:
    case Kind::Bad:
      Fail();
      return;
  }
}

}  // namespace qs
