#include "activation/search_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activation/layout_swap.h"
#include "model/cp1251.h"
#include "model/text_fold.h"

namespace qs {
namespace {

TEST(Folded, IgnoresCaseOfLatinAndCyrillicAndTheDotsOfYo) {
  struct Case {
    const char* text;
    const char* folded;
  };
  const Case cases[] = {
      {"Hello WORLD", "hello world"},
      {"ПРИВЕТ Мир", "привет мир"},
      {"Ёлка ёж", "елка еж"},
      {"ЇЖАК Ґанок Є І Ў Ђ Љ", "їжак ґанок є і ў ђ љ"},
      {"№1 «ЭХО» — 100%", "№1 «эхо» — 100%"},
      {"[U+2713] [TAB]", "[u+2713] [tab]"},
      // Characters stored as tags fold as characters, the tag's own case aside.
      {"CAF[U+00C9] caf[U+00e9]", "caf[u+00e9] caf[u+00e9]"},
      {"[U+04D8]ЛИЯ [U+049A]АЗА[U+049A]", "[u+04d9]лия [u+049b]аза[u+049b]"},
      {"[U+0100][U+0139][U+017D][U+0178][U+0391][U+0400][U+04C1][U+0130]",
       "[u+0101][u+013a][u+017e][u+00ff][u+03b1][u+0450][u+04c2][u+0130]"},
      {"[U+00D7] [U+1F600] [U+01F600] [U+12] [U+1234567] [U+00C9",
       "[u+00d7] [u+1f600] [u+1f600] [u+12] [u+1234567] [u+00c9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1251ToUtf8(Folded(Utf8ToCp1251(c.text))), c.folded) << c.text;
  }
  // Every byte folds to itself or to a small letter, and folding twice changes nothing.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    EXPECT_EQ(FoldedByte(FoldedByte(c)), FoldedByte(c)) << b;
  }
}

TEST(OtherLayoutText, ReadsTheSameKeysInTheOtherLayout) {
  struct Case {
    const char* folded;
    const char* other;
  };
  const Case cases[] = {
      {"ghbdtn", "привет"},
      {"руддщ", "hello"},
      {"`krf", "елка"},  // the key left of 1 carries ё, which folds to е
      {";'[],.", "жэхъбю"},
      {"{}:\"<>~", "хъжэбюе"},
      {"жэхъбю", ";'[],."},
      {"qwertyuiopasdfghjklzxcvbnm", "йцукенгшщзфывапролдячсмить"},
      {"2024 + 7 -", "2024 + 7 -"},  // digits and other keys stay
      {"n/t/ ?", "т.е. ,"},         // the full stop and comma of the Russian layout
      {"ghbdtn, vbh", "приветб мир"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1251ToUtf8(OtherLayoutText(Utf8ToCp1251(c.folded))), c.other) << c.folded;
  }
}

TEST(ParseSearchQuery, FoldsSplitsAndAddsTheOtherLayoutWhenItDiffers) {
  using Forms = std::vector<std::vector<std::string>>;
  struct Case {
    const char* query;
    Forms forms;  // UTF-8
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"Привет  Мир ", {{"привет", "мир"}, {"ghbdtn", "vbh"}}},
      {"GHBDTN", {{"ghbdtn"}, {"привет"}}},
      {"2024", {{"2024"}}},  // the same in both layouts: one form
      {"✓ готово", {{"[u+2713]", "готово"}, {"хг+2713ъ", "ujnjdj"}}},
  };
  for (const Case& c : cases) {
    Forms forms;
    for (const auto& words : ParseSearchQuery(c.query).forms) {
      auto& shown = forms.emplace_back();
      for (const auto& word : words) shown.push_back(Cp1251ToUtf8(word));
    }
    EXPECT_EQ(forms, c.forms) << c.query;
  }
}

}  // namespace
}  // namespace qs
