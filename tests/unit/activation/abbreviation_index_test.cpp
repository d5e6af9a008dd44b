#include "activation/abbreviation_index.h"

#include <gtest/gtest.h>

#include <iterator>

#include "activation/abbreviation_rules.h"
#include "model/cp1251.h"

namespace qs {
namespace {

TEST(AbbreviationIndexTest, FindsAnEntryByWhatTheUserTypes) {
  EntryModel model;
  const std::string none(NoGroupName());
  model.AppendEntry("Address", " Street 1\r\n", none, "adr");
  model.AppendEntry(Utf8ToCp1251("Адрес"), Utf8ToCp1251("Москва"), none, Utf8ToCp1251("адр"));
  model.AppendEntry("Again", "second", none, "adr");            // the first one wins
  model.AppendEntry("Padded", "padded", none, "  pad \r\n");     // trimmed, as it is saved
  model.AppendEntry("Tagged", "check", none, "ok[U+2713]");     // ✓ has no Windows-1251 byte
  model.AppendEntry("Literal", "literal", none, "[U+0041]x");   // A has one: the tag is typed
  model.AppendEntry("One", "one", none, "x");                   // too short to be one
  model.AppendEntry("Spaced", "spaced", none, "a b");           // a space ends the word
  model.AppendEntry("Grouped", "grouped", "Work", ";grp");
  model.AppendHistoryRow("copied", "copied");
  model.AppendEntry("None", "none", none);

  AbbreviationIndex index;
  index.Rebuild(model);
  struct Case {
    std::u32string typed;
    const char* text;  // UTF-8; nullptr: no entry
  };
  const Case cases[] = {
      {U"adr", "Street 1"},
      {U"адр", "Москва"},
      {U"ADR", nullptr},
      {U"ad", nullptr},
      {U"adrs", nullptr},
      {U"pad", "padded"},
      {U"ok\u2713", "check"},
      {U"ok[U+2713]", nullptr},
      {U"[U+0041]x", "literal"},
      {U"Ax", nullptr},
      {U"x", nullptr},
      {U"a b", nullptr},
      {U";grp", "grouped"},
      {U"copied", nullptr},
      {U"", nullptr},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i);
    const std::string* found = index.Find(c.typed);
    ASSERT_EQ(found != nullptr, c.text != nullptr);
    if (found) {
      EXPECT_EQ(Cp1251ToUtf8(*found), c.text);
    }
  }
  EXPECT_FALSE(index.empty());
  index.Rebuild(EntryModel());
  EXPECT_TRUE(index.empty());
  EXPECT_EQ(index.Find(U"adr"), nullptr);
}

TEST(AbbreviationRulesTest, TwoToThirtyCharactersWithoutSpacesOrControls) {
  struct Case {
    std::u32string characters;
    AbbreviationFault fault;
  };
  const Case cases[] = {
      {U"ab", AbbreviationFault::None},
      {U"адр", AbbreviationFault::None},
      {U";/", AbbreviationFault::None},
      {std::u32string(30, U'ж'), AbbreviationFault::None},
      {std::u32string(31, U'ж'), AbbreviationFault::Length},
      {U"a", AbbreviationFault::Length},
      {U"", AbbreviationFault::Length},
      {U"a b", AbbreviationFault::SpaceOrControl},
      {U"a\u00A0b", AbbreviationFault::SpaceOrControl},
      {U"a\u2009b", AbbreviationFault::SpaceOrControl},
      {U"a\tb", AbbreviationFault::SpaceOrControl},
      {U"a\x7F", AbbreviationFault::SpaceOrControl},
      {U"a\u0085", AbbreviationFault::SpaceOrControl},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckAbbreviation(c.characters), c.fault) << c.characters.size();
  }
}

}  // namespace
}  // namespace qs
