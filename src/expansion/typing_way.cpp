#include "expansion/typing_way.h"

#include <string>

#include "expansion/stored_text.h"
#include "model/ascii_case.h"
#include "model/cp1251.h"

namespace qs {

namespace {

// Windows whose programs read the keyboard's input and nothing posted.
constexpr std::string_view kKeyboardOnlyClasses[] = {
    // Windows Store and WinUI programs: the content window and the frame
    // around it.
    "Windows.UI.Core.CoreWindow",
    "ApplicationFrameWindow",
    // Windows Terminal: its text area is a XAML island, which takes its
    // characters from keyboard input only, as WinUI windows do.
    "CASCADIA_HOSTING_WINDOW_CLASS",
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Letter case is ignored for Latin and Cyrillic letters, which is what
// executable names are written in.
char32_t FoldCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А..Я
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;  // Ѐ..Џ, Ё among them
  return c;
}

// A name as compared: its characters folded, the spaces around it dropped.
std::u32string Folded(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    out.push_back(FoldCase(cp1251_detail::NextCodePoint(utf8, i)));
  }
  while (!out.empty() && IsSpace(out.back())) out.pop_back();
  std::size_t lead = 0;
  while (lead < out.size() && IsSpace(out[lead])) ++lead;
  return out.substr(lead);
}

bool OnTheList(std::string_view executable, std::string_view emulateIn) {
  const std::u32string name = Folded(executable);
  if (name.empty()) return false;
  const std::string list = ShownFromStored(emulateIn);
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    if (Folded(rest.substr(0, end)) == name) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

bool TakesNoPostedCharacters(std::string_view windowClass) {
  for (const std::string_view c : kKeyboardOnlyClasses) {
    if (EqualsAsciiNoCase(windowClass, c)) return true;
  }
  return false;
}

}  // namespace

TypingWay ChooseTypingWay(const TargetFacts& facts, std::string_view emulateIn) {
  const bool emulate = !facts.hasFocusWindow || TakesNoPostedCharacters(facts.targetClass) ||
                       TakesNoPostedCharacters(facts.focusClass) ||
                       OnTheList(facts.executable, emulateIn);
  return emulate ? TypingWay::Emulate : TypingWay::Post;
}

}  // namespace qs
