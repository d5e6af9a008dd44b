// The system clipboard, read as text.
#pragma once

#include <cstdint>
#include <string>

namespace qs {

struct ClipboardText {
  enum class Status { Ok, NoText, Unavailable };  // Unavailable: held open by another program
  Status status = Status::NoText;
  std::string text;  // UTF-8, every character as copied
};

// What the clipboard history may take: the text and whether its owner marked
// it as not for clipboard history (password managers do).
struct HistoryClip {
  ClipboardText content;  // Ok with no text when private: a secret is not even read
  bool isPrivate = false;
};

class ClipboardPort {
 public:
  virtual ~ClipboardPort() = default;
  // Changes with every change of the clipboard's contents.
  virtual std::uint32_t SequenceNumber() = 0;
  virtual ClipboardText ReadText() = 0;
  // The text and its marks from one opening of the clipboard, so that both
  // belong to the same contents whatever another program copies meanwhile.
  virtual HistoryClip ReadForHistory() = 0;
};

}  // namespace qs
