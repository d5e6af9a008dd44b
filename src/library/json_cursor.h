// A reader of JSON text that walks it in place, for the library's files and
// its offline copy: tens of thousands of entries are read at start-up and a
// document tree of them costs several times the reading itself. Strict
// RFC 8259 syntax over UTF-8 text; the caller walks the structure it
// expects and skips the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qs {

class JsonCursor {
 public:
  enum class Kind { Object, Array, String, Number, Literal, End, Bad };

  explicit JsonCursor(std::string_view text);

  // False once the text broke the syntax; every call after that fails.
  bool ok() const { return ok_; }
  // The byte offset where the syntax broke.
  std::size_t errorAt() const { return errorAt_; }

  // What the next value is (End: nothing but white space is left).
  Kind Peek();

  // '{' ... '}': NextMember gives each key and leaves the cursor on its
  // value, which the caller must read or skip; false at the closing brace
  // (consumed) or on an error.
  bool EnterObject();
  bool NextMember(std::string& key);
  // '[' ... ']': NextItem is true before each item, false after the last.
  bool EnterArray();
  bool NextItem();

  // A string value into `out` (replaced); false, consuming nothing, when the
  // next value is no string, or on an error.
  bool ReadString(std::string& out);
  // A null; false, consuming nothing, when the next value is none.
  bool ReadNull();
  // An integer value; false, consuming nothing, when it is none.
  bool ReadInteger(std::int64_t& out);
  // Skips one value of any kind.
  void SkipValue();
  // True when only white space follows; anything else breaks the syntax.
  bool Finish();

 private:
  void SkipSpace();
  bool Fail();
  bool ParseString(std::string& out);
  bool ParseNumber();
  bool ContinueList(char close, bool& first);

  std::string_view text_;
  std::size_t at_ = 0;
  bool ok_ = true;
  std::size_t errorAt_ = 0;
  // Whether the next member or item is the first of its object or array.
  std::string firsts_;
  // Strings are gathered here and copied out once, at their size.
  std::string scratch_;
};

}  // namespace qs
