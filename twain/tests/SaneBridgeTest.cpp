// The SANE bridge on SANE's own test device, without hardware. Skipped when the test backend is
// not installed (it comes with the SANE backends package).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TwainTestSupport.h"
#include "omr/testing/TempDir.h"

namespace omr::twain {
namespace {

using testing::Program;
using testing::ScopedEnv;

constexpr const char* kTestDevice = "test:0";

class SaneBridgeTest : public ::testing::Test {
 protected:
  SaneBridgeTest()
      : m_registry("OMR_REGISTRY_FILE", (m_dir / "registry").string()),
        m_noFolder("OMR_TWAIN_FOLDER", "") {
    testing::useSaneTestBackendOnly();
  }

  void SetUp() override {
    ASSERT_EQ(m_program.openManager(), TWRC_SUCCESS);
    if (m_program.openSource(kTestDevice) != TWRC_SUCCESS) {
      GTEST_SKIP() << "SANE's test backend is not available (libsane's test device)";
    }
  }

  // Enables without the dialog and takes every page: each page's header.
  std::vector<TW_BITMAPINFOHEADER> scan() {
    EXPECT_EQ(m_program.enable(), TWRC_SUCCESS);
    EXPECT_EQ(m_program.nextEvent(), MSG_XFERREADY);
    std::vector<TW_BITMAPINFOHEADER> pages = m_program.transferAll();
    EXPECT_EQ(m_program.disable(), TWRC_SUCCESS);
    return pages;
  }

  omr::testing::TempDir m_dir;
  ScopedEnv m_registry;
  ScopedEnv m_noFolder;
  Program m_program;
};

TEST_F(SaneBridgeTest, OneGreyPageAtTheResolutionSetWithItsSize) {
  ASSERT_EQ(m_program.setOneValue(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY), TWRC_SUCCESS);
  // The test device's resolution is fixed-point in SANE.
  ASSERT_EQ(m_program.setOneValue(ICAP_XRESOLUTION, TWTY_FIX32, 100u << 16), TWRC_SUCCESS);
  // Flatbed: one page.
  ASSERT_EQ(m_program.setOneValue(CAP_FEEDERENABLED, TWTY_BOOL, 0), TWRC_SUCCESS);
  const std::vector<TW_BITMAPINFOHEADER> pages = scan();
  ASSERT_EQ(pages.size(), 1u);
  // The device's default scan area is 80 mm x 100 mm.
  EXPECT_EQ(pages[0].biWidth, 314);
  EXPECT_EQ(pages[0].biHeight, 393);
  EXPECT_EQ(pages[0].biBitCount, 8);
  EXPECT_EQ(pages[0].biXPelsPerMeter, 3937);
  EXPECT_EQ(pages[0].biYPelsPerMeter, 3937);
}

TEST_F(SaneBridgeTest, TheFeederDeliversSheetsUntilItIsEmpty) {
  const std::optional<TW_ONEVALUE> feeder = m_program.getOneValue(CAP_FEEDERENABLED);
  ASSERT_TRUE(feeder) << "the test device's feeder source is offered as CAP_FEEDERENABLED";
  ASSERT_EQ(m_program.setOneValue(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB), TWRC_SUCCESS);
  ASSERT_EQ(m_program.setOneValue(ICAP_XRESOLUTION, TWTY_FIX32, 25u << 16), TWRC_SUCCESS);
  ASSERT_EQ(m_program.setOneValue(CAP_FEEDERENABLED, TWTY_BOOL, 1), TWRC_SUCCESS);
  ASSERT_EQ(m_program.setOneValue(CAP_AUTOFEED, TWTY_BOOL, 1), TWRC_SUCCESS);
  const std::vector<TW_BITMAPINFOHEADER> pages = scan();
  // The test device's feeder holds ten sheets.
  ASSERT_EQ(pages.size(), 10u);
  EXPECT_EQ(pages.back().biBitCount, 24);
  EXPECT_EQ(pages.back().biWidth, 78);
}

TEST_F(SaneBridgeTest, TheSelectedDeviceIsTheDefaultOfTheNextSession) {
  ASSERT_EQ(m_program.closeSource(), TWRC_SUCCESS);
  TW_IDENTITY chosen{};
  std::string("test:1").copy(chosen.ProductName, 33);
  ASSERT_EQ(m_program.toManager(DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen), TWRC_SUCCESS);
  ASSERT_EQ(m_program.closeManager(), TWRC_SUCCESS);

  Program next;
  ASSERT_EQ(next.openManager(), TWRC_SUCCESS);
  ASSERT_EQ(next.openSource(), TWRC_SUCCESS);
  EXPECT_STREQ(next.source().ProductName, "test:1");
  EXPECT_EQ(next.closeSource(), TWRC_SUCCESS);
}

}  // namespace
}  // namespace omr::twain
