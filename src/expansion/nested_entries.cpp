// ExpandNestedEntries (declared in form_fields.h).
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "expansion/field_tag.h"
#include "expansion/form_fields.h"
#include "expansion/tag_scanner.h"

namespace qs {

namespace {

constexpr std::size_t kMaxDepth = 8;

// Every entry brought in costs its own text's length from this allowance.
// Entries that name one another many times over would otherwise multiply
// (ten references on each of eight levels make 10^8 copies); past it, the
// tags stay as written. A megabyte is far more than anyone has typed into
// a window, and takes well under a second to build.
constexpr std::size_t kBroughtInAllowance = std::size_t{1} << 20;

// A "[" with no "]" after it is typed as it stands, but brought into a
// longer text it would open a tag with whatever follows. Those after the
// last "]" are exactly the ones with none, and become [U+005B]. Only the
// entry's own part is searched: the text before it may be long and hold no
// "]" at all.
void CloseOpenBrackets(std::string& out, std::size_t from) {
  std::size_t start = out.size();
  while (start > from && out[start - 1] != ']') --start;
  const std::size_t open = out.find('[', start);
  if (open == std::string::npos) return;
  std::string tail;
  for (std::size_t i = open; i < out.size(); ++i) {
    if (out[i] == '[') {
      tail += "[U+005B]";
    } else {
      tail.push_back(out[i]);
    }
  }
  out.resize(open);
  out += tail;
}

class NestedExpansion {
 public:
  explicit NestedExpansion(const EntryTextLookup& lookup) : lookup_(lookup) {}

  void EnterOwn(std::string_view menuText) { chain_.push_back(menuText); }

  void Expand(std::string_view text, std::string& out) {
    TagScanner scanner(text);
    while (const std::optional<Segment> segment = scanner.Next()) {
      if (segment->kind == Segment::Kind::Literal) {
        out += segment->text;
        continue;
      }
      if (!BringIn(segment->text, out)) {
        out += '[';
        out += segment->text;
        out += ']';
      }
    }
  }

 private:
  bool BringIn(std::string_view tagName, std::string& out) {
    const auto menuText = NestedEntryName(tagName);
    if (!menuText || depth_ == kMaxDepth) return false;
    for (const std::string_view open : chain_) {
      if (open == *menuText) return false;
    }
    const std::optional<std::string>& entryText = TextOf(*menuText);
    if (!entryText || entryText->size() > allowance_) return false;
    allowance_ -= entryText->size();
    chain_.push_back(*menuText);
    ++depth_;
    const std::size_t start = out.size();
    Expand(*entryText, out);
    CloseOpenBrackets(out, start);
    --depth_;
    chain_.pop_back();
    return true;
  }

  // One look-up per menu text, however often it is named.
  const std::optional<std::string>& TextOf(std::string_view menuText) {
    auto found = texts_.find(menuText);
    if (found == texts_.end()) {
      found = texts_.emplace(std::string(menuText), lookup_(menuText)).first;
    }
    return found->second;
  }

  const EntryTextLookup& lookup_;
  std::map<std::string, std::optional<std::string>, std::less<>> texts_;
  std::vector<std::string_view> chain_;  // the entries being brought in, outermost first
  std::size_t depth_ = 0;
  std::size_t allowance_ = kBroughtInAllowance;
};

}  // namespace

std::string ExpandNestedEntries(std::string_view text, const EntryTextLookup& lookup) {
  std::string out;
  NestedExpansion(lookup).Expand(text, out);
  return out;
}

std::string ExpandNestedEntries(std::string_view text, const EntryTextLookup& lookup,
                                std::string_view ownMenuText) {
  std::string out;
  NestedExpansion expansion(lookup);
  expansion.EnterOwn(ownMenuText);
  expansion.Expand(text, out);
  return out;
}

}  // namespace qs
