// The session driven through the real source manager and its folder feeder, as the window
// drives it: start scan, the source's events through routeMessage, the transfer loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "RecordingWindow.h"
#include "omr/capture/TwainSession.h"
#include "omr/imaging/Encode.h"
#include "omr/testing/TempDir.h"

namespace omr::capture {
namespace {

namespace fs = std::filesystem;

using testing::RecordingWindow;

// Each test gets its own temporary directory, so the registry file, the feeder folder and the
// scanned sheets never leak between tests. The members are declared in the order their
// initialisers need: m_dir before m_feeder, and m_window before the session that holds it.
class Session : public ::testing::Test {
 protected:
  // Both folder variables point at the same feeder, so the feeder source and the flatbed source
  // read the same sheets.
  void SetUp() override {
    ::setenv("OMR_REGISTRY_FILE", (m_dir / "registry").c_str(), 1);
    ::setenv("OMR_TWAIN_FOLDER", m_feeder.c_str(), 1);
    ::setenv("OMR_TWAIN_FLATBED_FOLDER", m_feeder.c_str(), 1);
    fs::create_directories(m_feeder);
    // The recording window must know the session so it can route the source's events back into it
    // while runEvents pumps them.
    m_window.session = &m_session;
  }
  // Shutting the session down before the variables are removed keeps a test that fails halfway
  // from leaving a manager or source open for the next test.
  void TearDown() override {
    m_session.TwShutdown();
    ::unsetenv("OMR_TWAIN_FOLDER");
    ::unsetenv("OMR_TWAIN_FLATBED_FOLDER");
  }

  // A sheet whose width tells which it is.
  void addSheet(const std::string& name, int width) {
    imaging::RgbImage image(width, 8, 200);
    // The page is written at 300 dpi in both directions, and the tests read that back as pixels
    // per metre.
    ASSERT_TRUE(imaging::writePng(m_feeder / name, image.view(), 300, 300).ok());
  }

  // A page that failed arrives with no image and is recorded as width 0. This keeps the vector the
  // same length as the arrivals, so a missing page shows up as a gap rather than as a shorter
  // list.
  std::vector<int> arrivedWidths() const {
    std::vector<int> widths;
    for (const auto& arrival : m_window.arrivals) {
      widths.push_back(arrival.page ? arrival.page->image.width() : 0);
    }
    return widths;
  }

  omr::testing::TempDir m_dir;
  fs::path m_feeder = m_dir / "feeder";
  // Every line the diagnostics callback receives, in order; tests look for exact lines in it.
  std::vector<std::string> m_log;
  RecordingWindow m_window;
  // The session is declared after the window it reports to, so it is destroyed first.
  TwainSession m_session{m_window, SOURCE_MANAGER, Diagnostics(1, [this](const std::string& text) {
                           m_log.push_back(text);
                         })};
};

// The sheets are written out of name order, so the expected 11, 12, 13 shows that pages arrive in
// file-name order, not in the order the files were created.
TEST_F(Session, ThreeSheetsInTheFeederArriveInOrderTheLastAfterTheSessionClosed) {
  addSheet("sheet-b.png", 12);
  addSheet("sheet-a.png", 11);
  addSheet("sheet-c.png", 13);

  ASSERT_TRUE(m_session.TwAcquire(true, 3));
  EXPECT_TRUE(m_session.sourceEnabled());
  EXPECT_TRUE(m_session.autofeedActive());
  // Mode 3 is the value acquire was asked for, kept while the scan runs; it reads 0 again once the
  // session has closed.
  EXPECT_EQ(m_session.afterTransferMode(), 3);
  m_window.runEvents();

  EXPECT_EQ(arrivedWidths(), (std::vector<int>{11, 12, 13}));
  ASSERT_EQ(m_window.arrivals.size(), 3u);
  EXPECT_FALSE(m_window.arrivals[1].sessionClosed);
  // Only the last page is handed on after the session closed itself; the page before it still
  // arrives with the session open.
  EXPECT_TRUE(m_window.arrivals[2].sessionClosed);
  // 300 dots per inch divided by 0.0254 metres per inch gives 11811.02, which is stored as 11811.
  EXPECT_EQ(m_window.arrivals[0].page->pixelsPerMetreY, 11811);
  EXPECT_FALSE(m_session.managerOpen());
  EXPECT_EQ(m_session.afterTransferMode(), 0);
  // The source reports how many transfers are still pending; a count of zero is logged when the
  // feeder runs empty.
  EXPECT_NE(std::find(m_log.begin(), m_log.end(), "Pending Xfers = 0"), m_log.end());
}

// The flatbed source takes one page per scan, so only the first of the two sheets (width 11)
// arrives, even though acquire asked for a feeder.
TEST_F(Session, ASourceWithoutFeederScansTheGlassWithoutError) {
  addSheet("a.png", 11);
  addSheet("b.png", 12);
  // The manager must be open before a source can be named; acquire then opens the chosen source
  // instead of the default one.
  m_session.TwOpenManager();
  m_session.chooseSource("Folder flatbed");
  ASSERT_TRUE(m_session.TwAcquire(true, 3));
  EXPECT_FALSE(m_session.autofeedActive());
  m_window.runEvents();
  EXPECT_EQ(arrivedWidths(), (std::vector<int>{11}));
  EXPECT_FALSE(m_session.managerOpen());
}

TEST_F(Session, ACloseRequestDisablesAndClosesEverything) {
  // An empty feeder: the source gives up at once and asks to be closed, as after a cancel.
  ASSERT_TRUE(m_session.TwAcquire(true, 3));
  // runEvents returns the event each routed message produced, so this checks that the close
  // request was the only event.
  const auto events = m_window.runEvents();
  EXPECT_EQ(events, (std::vector<TwainSession::Event>{TwainSession::Event::CloseRequest}));
  EXPECT_TRUE(m_window.arrivals.empty());
  EXPECT_FALSE(m_session.sourceEnabled());
  EXPECT_FALSE(m_session.sourceOpen());
  EXPECT_FALSE(m_session.managerOpen());
}

TEST_F(Session, AFailedPageIsHandedOnAsHandleZero) {
  addSheet("1.png", 11);
  // The middle file is not an image, so the source fails on that page but goes on with the next
  // one.
  m_dir.write("feeder/2.png", "not a picture");
  addSheet("3.png", 13);
  ASSERT_TRUE(m_session.TwAcquire(true, 3));
  m_window.runEvents();
  EXPECT_EQ(arrivedWidths(), (std::vector<int>{11, 0, 13}));
}

// A fixture's session exists as well, but this test builds its own window and session around a
// manager path that does not exist.
TEST_F(Session, AMissingSourceManagerMakesStartAndSelectDoNothing) {
  RecordingWindow window;
  TwainSession session(window, m_dir / "no-such-manager.so");
  EXPECT_FALSE(session.TwAcquire(true, 3));
  EXPECT_FALSE(session.TwOpenManager());
  EXPECT_FALSE(session.managerOpen());
  EXPECT_FALSE(session.TwSelectSource());
}

// Each call checks the manager, open and enabled state first; a call made in the wrong state
// returns false and changes nothing, so the calls that follow still see the state built up so far.
TEST_F(Session, OperationsRefusedInTheWrongStateLeaveItAsItWas) {
  addSheet("a.png", 11);
  EXPECT_FALSE(m_session.TwOpenSource());  // the manager is not open
  ASSERT_TRUE(m_session.TwOpenManager());
  EXPECT_TRUE(m_session.TwOpenManager());         // already open: nothing to do
  EXPECT_FALSE(m_session.TwEnableSource(false));  // no source open
  ASSERT_TRUE(m_session.TwOpenSource());
  EXPECT_FALSE(m_session.TwSelectSource());  // a source is open
  EXPECT_FALSE(m_session.TwCloseManager());
  EXPECT_FALSE(m_session.TwDisableSource());  // not enabled
  // Asking for native transfers is allowed once a source is open, before it is enabled.
  EXPECT_EQ(m_session.TwSetTransferNative(), TWRC_SUCCESS);
  EXPECT_STREQ(m_session.sourceIdentity().ProductName, "Folder feeder");
  EXPECT_TRUE(m_session.TwCloseSource());
  EXPECT_EQ(m_session.sourceIdentity().ProductName[0], '\0');  // cleared
  EXPECT_TRUE(m_session.TwCloseManager());
  EXPECT_FALSE(m_session.managerOpen());
}

// Acquire opens the manager itself; when opening the named source fails, it closes the manager
// again and logs the failure.
TEST_F(Session, AnUnknownSourceFailsToOpenAndClosesTheManagerAgain) {
  m_session.chooseSource("no such scanner");
  EXPECT_FALSE(m_session.TwAcquire(true, 3));
  EXPECT_FALSE(m_session.managerOpen());
  EXPECT_NE(std::find(m_log.begin(), m_log.end(), "OpenDS failed -- TWAcquire"), m_log.end());
}

// Builds the identity the application presents to the source manager, without opening anything.
TEST(ApplicationIdentity, NamesTheProgramAndTheProtocol) {
  const TW_IDENTITY identity = applicationIdentity();
  EXPECT_EQ(identity.Id, 0u);
  EXPECT_EQ(identity.Version.MinorNum, 703);
  EXPECT_EQ(identity.Version.Language, 13);
  EXPECT_EQ(identity.ProtocolMinor, 7);
  EXPECT_EQ(identity.SupportedGroups, 3u);
  EXPECT_STREQ(identity.Manufacturer, "TWAIN Working Group");
  EXPECT_STREQ(identity.ProductFamily, "TWAIN Toolkit");
  EXPECT_STREQ(identity.ProductName, "CAPTUREX");
  // Only an upper bound is checked for Info, so its text can change as long as it stays within
  // that length.
  EXPECT_LE(std::strlen(identity.Version.Info), 33u);
}

}  // namespace
}  // namespace omr::capture
