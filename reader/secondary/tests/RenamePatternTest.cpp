// The pieces of a renaming pattern and the characters a name may not hold.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "omr/reader/RenamePattern.h"

namespace omr::reader {
namespace {

using ::testing::ElementsAre;

TEST(RenamePattern, SplitsAtCommasElseTabsElseBlanks) {
  EXPECT_THAT(patternPieces("1,2,--,0"), ElementsAre("1", "2", "--", "0"));
  EXPECT_THAT(patternPieces("3 0"), ElementsAre("3", "0"));
  EXPECT_THAT(patternPieces("3，0"), ElementsAre("3", "0"));
  EXPECT_THAT(patternPieces("3、0"), ElementsAre("3", "0"));
  EXPECT_THAT(patternPieces("3\t_\t0"), ElementsAre("3", "_", "0"));
  // Commas win: the blanks stay in the pieces, where they are literal text or trimmed numbers.
  EXPECT_THAT(patternPieces(" 1 , x y ,"), ElementsAre(" 1 ", " x y ", ""));
  // Full-width digits and the ideographic space are narrowed first.
  EXPECT_THAT(patternPieces("１　２"), ElementsAre("1", "2"));
  EXPECT_THAT(patternPieces("12"), ElementsAre("12"));
}

TEST(RenamePattern, NumericPiecesAreColumns) {
  EXPECT_EQ(pieceColumn("1"), 1);
  EXPECT_EQ(pieceColumn(" 12 "), 12);
  EXPECT_EQ(pieceColumn("+3"), 3);
  EXPECT_EQ(pieceColumn("2.5"), 2);  // halves to even
  EXPECT_EQ(pieceColumn("3.5"), 4);
  EXPECT_EQ(pieceColumn("1e1"), 10);
  EXPECT_EQ(pieceColumn("-1"), -1);
  EXPECT_EQ(pieceColumn("1e300"), -1);
  for (const char* literal : {"", " ", "--", "1a", "a1", "1 2", "0x10", "."}) {
    EXPECT_EQ(pieceColumn(literal), std::nullopt) << literal;
  }
}

TEST(RenamePattern, ForbiddenCharactersBecomeUnderscores) {
  EXPECT_EQ(withForbiddenCharactersReplaced(R"(a"b*c>d\e'f:g<h/i?j|k 表.jpg)"),
            "a_b_c_d_e_f_g_h_i_j_k 表.jpg");
}

}  // namespace
}  // namespace omr::reader
