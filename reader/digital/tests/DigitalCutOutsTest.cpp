// Which scan and cut-out file a sheet's row shows, one- and two-sided.

#include <gtest/gtest.h>

#include "omr/reader/DigitalCutOuts.h"
#include "omr/reader/OutputStems.h"

namespace omr::reader {
namespace {

// Scans alternate front and back for each sheet, and two areas sit on the front, so area 2 is area
// 0 of the back.
RunWideState twoSidedRun() {
  RunWideState run;
  run.inputFiles = {"/in/f1.jpg", "/in/b1.jpg", "/in/f2.jpg", "/in/b2.jpg"};
  run.twoSided = true;
  run.frontImageAreaCount = 2;
  return run;
}

TEST(DigitalCutOutsTest, TwoSidedAreasNameTheirSidesScanAndCountFromZeroOnEachSide) {
  const RunWideState run = twoSidedRun();
  struct Case {
    int area, sheet;
    const char* scan;
    const char* cutOut;
  };
  for (const Case& c : {Case{0, 1, "/in/f1.jpg", "f1_000.jpg"}, Case{1, 2, "/in/f2.jpg", "f2_001.jpg"},
                        Case{2, 1, "/in/b1.jpg", "b1_000.jpg"}, Case{2, 2, "/in/b2.jpg", "b2_000.jpg"},
                        Case{2, 3, "", ""}}) {
    SCOPED_TRACE(::testing::Message() << "area " << c.area << " sheet " << c.sheet);
    EXPECT_EQ(scanOfSheet(run, c.area, c.sheet), c.scan);
    EXPECT_EQ(cutOutFileName(run, c.area, c.sheet), c.cutOut);
  }
}

TEST(DigitalCutOutsTest, OneSidedRunsNameEveryAreaAfterTheSheetsOwnScanAndItsOutputStem) {
  RunWideState run;
  run.inputFiles = {"/a/x.jpg", "/b/x.jpg", "/a/y.png"};
  // The two x.jpg scans come from different folders and get different stems, so the second sheet's
  // cut-out cannot collide with the first's.
  run.outputStems = outputStemsOf(run.inputFiles);
  EXPECT_EQ(cutOutFileName(run, 3, 1), "x_003.jpg");
  EXPECT_EQ(cutOutFileName(run, 3, 2), "x-2_003.jpg");  // never the first x's cut-out
  EXPECT_EQ(cutOutFileName(run, 0, 3), "y_000.jpg");
  // One-sided, only the sheet picks the scan: sheet 2 is the second input file whatever the area.
  EXPECT_EQ(scanOfSheet(run, 5, 2), "/b/x.jpg");
}

}  // namespace
}  // namespace omr::reader
