/*
 * Tests the MARK and IMAGEAREA enumeration table-driven, then the entry limit, then the
 * question-list parser, each expectation written out as the entries the engine would read.
 */
#include "omr/layout/NumberedEntries.h"

#include <gtest/gtest.h>

#include "omr/layout/QuestionList.h"

namespace omr::layout {
namespace {

using Section = std::vector<std::string>;
using Marks = std::vector<MarkEntry>;

// One named enumeration case: the section's raw entries and the marks expected from them.
struct MarkCase {
  const char* what;
  Section section;  // entries as the profile reader returns them
  Marks expected;
};

TEST(NumberedEntries, MarkEnumeration) {
  // In the anywhere case, "XMARK0=" still contains "MARK0=", "MARK1=" has "MARK2=2,..." as its
  // value so no number parses and it keeps entry 0's fields with kind 0, and "OVALMARK_WIDTH" has
  // no digits after MARK. "MARK4294967297" is out of int range for from_chars, so it is skipped
  // rather than wrapped.
  const MarkCase cases[] = {
      {"empty section", {}, {}},
      {"no entry 0", {"MARK1=0,0,1,1,0"}, {}},
      {"file order does not matter",
       {"MARK2=1,0,300,400,2", "MARK0=0,0,100,200,3", "MARK1=0,2,120,200,1"},
       {{0, 0, 100, 200, 3}, {0, 2, 120, 200, 1}, {1, 0, 300, 400, 2}}},
      {"entries after a gap are ignored",
       {"MARK0=0,0,1,1,0", "MARK1=0,1,2,1,0", "MARK3=1,0,3,1,0"},
       {{0, 0, 1, 1, 0}, {0, 1, 2, 1, 0}}},
      {"four numbers give kind 0", {"MARK0=0,0,10,20"}, {{0, 0, 10, 20, 0}}},
      {"unparsed fields keep the previous entry's values, a short entry sets kind 0",
       {"MARK0=3,4,10,20,5", "MARK1=7,x,1,1,1", "MARK2="},
       {{3, 4, 10, 20, 5}, {7, 4, 10, 20, 0}, {7, 4, 10, 20, 0}}},
      {"the first entry holding the text wins",
       {"MARK0=0,0,1,1,1", "MARK0=9,9,9,9,9"},
       {{0, 0, 1, 1, 1}}},
      {"the text may stand anywhere in the entry",
       {"XMARK0=0,0,5,5,1", "MARK1=MARK2=2,2,2,2,2", "OVALMARK_WIDTH=36"},
       {{0, 0, 5, 5, 1}, {0, 0, 5, 5, 0}, {2, 2, 2, 2, 2}}},
      {"MARK10 is not MARK1, MARK01 is no number",
       {"MARK10=9,9,9,9,9", "MARK01=8,8,8,8,8", "MARK0=0,0,1,1,0"},
       {{0, 0, 1, 1, 0}}},
      {"entry numbers beyond int are no numbers",
       {"MARK0=0,0,1,1,0", "MARK4294967297=5,5,5,5,5"},
       {{0, 0, 1, 1, 0}}},
      {"blanks before a number, signs; not before a comma",
       {"MARK0= 1,+2,-3,4,5", "MARK1=1 ,2,3,4,5"},
       {{1, 2, -3, 4, 5}, {1, 2, -3, 4, 0}}},
      {"huge numbers saturate, extra numbers are ignored",
       {"MARK0=99999999999,-99999999999,1,1,1,7"},
       {{2147483647, -2147483647 - 1, 1, 1, 1}}},
  };
  // The what text names the failing case in the output.
  for (const MarkCase& c : cases) EXPECT_EQ(readMarkEntries(c.section), c.expected) << c.what;
}

TEST(NumberedEntries, LimitStopsTheEnumeration) {
  const Section section = {"MARK0=0,0,1,1,0", "MARK1=1,0,1,1,0", "MARK2=2,0,1,1,0"};
  EXPECT_EQ(readMarkEntries(section, 2).size(), 2u);
  // A limit of 0 yields nothing even though MARK0 exists.
  EXPECT_TRUE(readMarkEntries(section, 0).empty());
}

TEST(NumberedEntries, ImageAreasEnumerateAlike) {
  // IMAGEAREA2 reads only two fields and keeps the last six from IMAGEAREA1; IMAGEAREA3 is
  // missing, so IMAGEAREA4 is never reached.
  const Section section = {"IMAGEAREA1=5,6,7,8,9,10,11,12", "IMAGEAREA0=1,2,3,4,5,6,7,8",
                           "IMAGEAREA2=0,0,x", "IMAGEAREA4=1,1,1,1,1,1,1,1"};
  EXPECT_EQ(readImageAreaEntries(section),
            (std::vector<ImageAreaEntry>{{1, 2, 3, 4, 5, 6, 7, 8},
                                         {5, 6, 7, 8, 9, 10, 11, 12},
                                         {0, 0, 7, 8, 9, 10, 11, 12}}));
  EXPECT_EQ(readImageAreaEntries(section, 1).size(), 1u);
}

TEST(QuestionList, SplitsLikeStrtokAndReadsLikeAtoi) {
  // "1,,2," and ",," show skipped empty pieces; " 4,x,-2,5y" reads like atoi: leading blanks
  // skipped, "x" gives 0, "5y" stops at y.
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"", {}},
      {"3,7", {3, 7}},
      {"1,,2,", {1, 2}},
      {",,", {}},
      {"7,3,7", {7, 3, 7}},  // order and duplicates as written
      {" 4,x,-2,5y", {4, 0, -2, 5}},
      {"99999999999,-99999999999", {2147483647, -2147483647 - 1}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseQuestionList(text), expected) << text;
}

}  // namespace
}  // namespace omr::layout
