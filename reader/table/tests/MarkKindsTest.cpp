// The label alphabets of the question kinds.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "omr/layout/MarkKinds.h"
#include "omr/platform/CodePage.h"

namespace omr::layout {
namespace {

// One expected result per kind and choice; an empty optional means choiceLabel gives no label for
// that pair.
struct LabelCase {
  int kind;
  int choice;
  std::optional<std::string> label;
};

// Each kind is checked at its first choice, at its last choice and one past it. Kind 1 starts at
// "0", so choice 10 gives "9". The last row covers choice 0, a negative choice and the kinds -1
// and 9.
const LabelCase kLabels[] = {
    {0, 1, "1"},  {0, 10, "10"}, {0, 150, "150"}, {1, 1, "0"},  {1, 10, "9"}, {2, 1, "A"},
    {2, 26, "Z"}, {2, 27, {}},   {3, 3, "c"},     {3, 27, {}},  {4, 1, "ｱ"},  {4, 2, "ｲ"},
    {4, 45, "ﾝ"}, {4, 46, {}},   {5, 1, "ｲ"},     {5, 12, "ｦ"}, {5, 46, "ﾝ"}, {5, 47, {}},
    {6, 1, "0"},  {6, 11, "A"},  {6, 36, "Z"},    {6, 37, {}},  {7, 1, "-"},  {7, 2, "0"},
    {7, 37, "Z"}, {8, 1, "-"},   {8, 2, "±"},     {8, 3, "0"},  {8, 38, "Z"}, {8, 39, {}},
    {0, 0, {}},   {2, 0, {}},    {1, -1, {}},     {9, 1, {}},   {-1, 1, {}},
};

TEST(MarkKinds, LabelsOfEveryKindAndTheirEnds) {
  for (const LabelCase& c : kLabels) {
    EXPECT_EQ(choiceLabel(c.kind, c.choice), c.label)
        << "kind " << c.kind << ", choice " << c.choice;
  }
}

TEST(MarkKinds, KatakanaFollowTheirCodesFromA) {
  ASSERT_EQ(alphabetSize(4), 45);
  for (int choice = 1; choice <= alphabetSize(4); ++choice) {
    // Choice 1 is the single byte 0xB1 and choice 45 is 0xB1 + 44; each byte goes through the
    // lossy CP932 decoder, and the result must equal the label.
    const std::string code(1, static_cast<char>(0xB1 + choice - 1));
    EXPECT_EQ(choiceLabel(4, choice), platform::cp932ToUtf8Lossy(code)) << choice;
  }
}

TEST(MarkKinds, AlphabetSizesAndNames) {
  // Kinds 0 and 1 report size 0 although choiceLabel still labels them: kind 0 shows the number
  // itself, such as "150".
  const int sizes[] = {0, 0, 26, 26, 45, 46, 36, 37, 38};
  for (int kind = 0; kind < kMarkKindCount; ++kind) {
    EXPECT_EQ(alphabetSize(kind), sizes[kind]) << kind;
    EXPECT_FALSE(markKindName(kind).empty()) << kind;
  }
  EXPECT_EQ(markKindName(8), "-±0～9A～Z");
  EXPECT_TRUE(markKindName(9).empty());
  // The loop stops below kMarkKindCount, so kind 9 is checked on its own: no name and size 0.
  EXPECT_EQ(alphabetSize(9), 0);
}

}  // namespace
}  // namespace omr::layout
