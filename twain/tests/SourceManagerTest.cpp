// The manager's states driven through the folder feeder, as the capture program drives them.

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "TwainTestSupport.h"
#include "omr/testing/TempDir.h"

namespace omr::twain {
namespace {

using testing::Program;
using testing::ScopedEnv;
using testing::writeSheet;

// Each test gets its own registry file and feeder folder, so default-source choices and sheets
// never carry over between tests. Members are destroyed in reverse order, so the Program goes
// before the environment is restored.
class SourceManagerTest : public ::testing::Test {
 protected:
  SourceManagerTest()
      : m_registry("OMR_REGISTRY_FILE", (m_dir / "registry").string()),
        m_feeder("OMR_TWAIN_FOLDER", (m_dir / "feeder").string()) {
    testing::useSaneTestBackendOnly();
    std::filesystem::create_directories(m_dir / "feeder");
  }

  std::filesystem::path feeder() const { return m_dir / "feeder"; }

  // Sheets "1.png" to "N.png" in the feeder.
  void fillFeeder(int count) {
    // Every sheet is 4 pixels wide, so these tests count pages rather than tell them apart.
    for (int i = 1; i <= count; ++i) writeSheet(feeder() / (std::to_string(i) + ".png"), 4);
  }

  // Opens the manager and the default source; with the feeder switched on when asked.
  void openDefaultSource(bool withFeeder) {
    ASSERT_EQ(m_program.openManager(), TWRC_SUCCESS);
    // An empty name opens the default source, which depends on the folder variables in force.
    ASSERT_EQ(m_program.openSource(), TWRC_SUCCESS);
    if (withFeeder) {
      ASSERT_EQ(m_program.setOneValue(CAP_FEEDERENABLED, TWTY_BOOL, 1), TWRC_SUCCESS);
      ASSERT_EQ(m_program.setOneValue(CAP_AUTOFEED, TWTY_BOOL, 1), TWRC_SUCCESS);
    }
  }

  // The capture program's transfer loop: the widths of the pages, 0 for a failed one.
  std::vector<int> transferAll() { return testing::widthsOf(m_program.transferAll()); }

  omr::testing::TempDir m_dir;
  ScopedEnv m_registry;
  ScopedEnv m_feeder;
  Program m_program;
};

// Sheets are taken in file-name order, whatever their format or the order written: a.jpg (10),
// b.png (20), c.bmp (30). notes.txt is not an image and yields no page.
TEST_F(SourceManagerTest, FeederDeliversEveryImageFileInNameOrderThenTheSourceClosesDown) {
  writeSheet(feeder() / "b.png", 20);
  writeSheet(feeder() / "a.jpg", 10);
  writeSheet(feeder() / "c.bmp", 30);
  std::ofstream(feeder() / "notes.txt") << "not a sheet";
  openDefaultSource(true);
  EXPECT_STREQ(m_program.source().ProductName, "Folder feeder");
  ASSERT_EQ(m_program.enable(), TWRC_SUCCESS);
  ASSERT_EQ(m_program.nextEvent(), MSG_XFERREADY);

  EXPECT_EQ(transferAll(), (std::vector<int>{10, 20, 30}));

  // Back in state 5: the program disables, closes the source and the manager.
  EXPECT_EQ(m_program.disable(), TWRC_SUCCESS);
  EXPECT_EQ(m_program.closeSource(), TWRC_SUCCESS);
  EXPECT_EQ(m_program.closeManager(), TWRC_SUCCESS);
}

// Each ENDXFER reports what is left. The first two reports may be any positive number; only after
// the third page must the count be 0.
TEST_F(SourceManagerTest, PendingCountStaysAboveZeroUntilTheLastPage) {
  fillFeeder(3);
  openDefaultSource(true);
  ASSERT_EQ(m_program.enable(), TWRC_SUCCESS);
  ASSERT_EQ(m_program.nextEvent(), MSG_XFERREADY);
  std::vector<int> counts;
  for (int page = 0; page < 3; ++page) {
    TW_HANDLE dib = nullptr;
    ASSERT_EQ(m_program.toSource(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib), TWRC_XFERDONE);
    twHandleFree(dib);
    TW_PENDINGXFERS pending{};
    ASSERT_EQ(m_program.toSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS);
    counts.push_back(pending.Count);
  }
  // Pages not yet read are not counted: the count never says more than certainly follows.
  EXPECT_GE(counts[0], 1);
  EXPECT_GE(counts[1], 1);
  EXPECT_EQ(counts[2], 0);
}

TEST_F(SourceManagerTest, AnUndecodableSheetIsAFailedTransferAndTheBatchGoesOn) {
  writeSheet(feeder() / "1.png", 10);
  std::ofstream(feeder() / "2.jpg") << "torn page";
  writeSheet(feeder() / "3.png", 30);
  openDefaultSource(true);
  ASSERT_EQ(m_program.enable(), TWRC_SUCCESS);
  ASSERT_EQ(m_program.nextEvent(), MSG_XFERREADY);
  EXPECT_EQ(transferAll(), (std::vector<int>{10, 0, 30}));
}

// With the feeder left off, the source stops after 1.png even though 2.png is still in the folder.
TEST_F(SourceManagerTest, WithoutTheFeederSwitchedOnOnlyTheFirstSheetIsScanned) {
  writeSheet(feeder() / "1.png", 10);
  writeSheet(feeder() / "2.png", 20);
  openDefaultSource(false);
  ASSERT_EQ(m_program.enable(), TWRC_SUCCESS);
  ASSERT_EQ(m_program.nextEvent(), MSG_XFERREADY);
  EXPECT_EQ(transferAll(), (std::vector<int>{10}));
}

// With no sheets the source announces MSG_CLOSEDSREQ instead of MSG_XFERREADY, and the program
// still has to disable and close.
TEST_F(SourceManagerTest, AnEmptyFeederAsksTheProgramToClose) {
  openDefaultSource(true);
  ASSERT_EQ(m_program.enable(), TWRC_SUCCESS);
  EXPECT_EQ(m_program.nextEvent(), MSG_CLOSEDSREQ);
  EXPECT_EQ(m_program.disable(), TWRC_SUCCESS);
  EXPECT_EQ(m_program.closeSource(), TWRC_SUCCESS);
}

TEST_F(SourceManagerTest, FlatbedFolderHasNoFeederCapability) {
  // These override the fixture's variables for this test only and are destroyed first, which
  // restores the fixture's values. An empty OMR_TWAIN_FOLDER drops the feeder source, so the
  // default becomes the flatbed on the same folder.
  ScopedEnv noFeeder("OMR_TWAIN_FOLDER", "");
  ScopedEnv flatbed("OMR_TWAIN_FLATBED_FOLDER", feeder().string());
  writeSheet(feeder() / "1.png", 10);
  writeSheet(feeder() / "2.png", 20);
  openDefaultSource(false);
  EXPECT_STREQ(m_program.source().ProductName, "Folder flatbed");
  EXPECT_FALSE(m_program.getOneValue(CAP_FEEDERENABLED));
  // The reason the capability was refused is read back through the source's status.
  EXPECT_EQ(m_program.sourceCondition(), TWCC_CAPUNSUPPORTED);
  ASSERT_EQ(m_program.enable(), TWRC_SUCCESS);
  ASSERT_EQ(m_program.nextEvent(), MSG_XFERREADY);
  EXPECT_EQ(transferAll(), (std::vector<int>{10}));
}

// The PNG declares 300 dpi: 300 / 0.0254 = 11811.02 pixels per metre, stored as 11811 on both
// axes.
TEST_F(SourceManagerTest, PageCarriesTheResolutionItsFileDeclares) {
  writeSheet(feeder() / "1.png", 10, 300);
  openDefaultSource(true);
  ASSERT_EQ(m_program.enable(), TWRC_SUCCESS);
  ASSERT_EQ(m_program.nextEvent(), MSG_XFERREADY);
  const std::vector<TW_BITMAPINFOHEADER> pages = m_program.transferAll();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].biXPelsPerMeter, 11811);
  EXPECT_EQ(pages[0].biYPelsPerMeter, 11811);
}

TEST_F(SourceManagerTest, ResetDropsThePendingPagesAndAllowsClosingDown) {
  // More sheets than are read ahead, so the reader may be waiting for room when it is stopped.
  fillFeeder(5);
  openDefaultSource(true);
  ASSERT_EQ(m_program.enable(), TWRC_SUCCESS);
  ASSERT_EQ(m_program.nextEvent(), MSG_XFERREADY);
  // State 6: the source cannot be disabled before its pending pages are given up.
  EXPECT_EQ(m_program.disable(), TWRC_FAILURE);
  EXPECT_EQ(m_program.sourceCondition(), TWCC_SEQERROR);
  TW_PENDINGXFERS pending{};
  // MSG_RESET gives up every pending page and reports Count 0, after which disable is accepted.
  ASSERT_EQ(m_program.toSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
  EXPECT_EQ(pending.Count, 0);
  EXPECT_EQ(m_program.disable(), TWRC_SUCCESS);
  EXPECT_EQ(m_program.closeSource(), TWRC_SUCCESS);
  EXPECT_EQ(m_program.closeManager(), TWRC_SUCCESS);
}

// The MSG_XFERREADY announcement is never taken, so the source is disabled while its reader may
// still be filling pages. Disable, close and close-manager must all succeed anyway.
TEST_F(SourceManagerTest, DisablingBeforeTheProgramHeardOfThePagesStopsTheReader) {
  fillFeeder(5);
  openDefaultSource(true);
  ASSERT_EQ(m_program.enable(), TWRC_SUCCESS);
  EXPECT_EQ(m_program.disable(), TWRC_SUCCESS);
  EXPECT_EQ(m_program.closeSource(), TWRC_SUCCESS);
  EXPECT_EQ(m_program.closeManager(), TWRC_SUCCESS);
}

// The message id is not one the source posted, so the source answers TWRC_NOTDSEVENT. TWMessage
// starts as MSG_XFERREADY so the test can see it overwritten with MSG_NULL.
TEST_F(SourceManagerTest, MessagesNotFromTheSourceAreNotItsEvents) {
  openDefaultSource(false);
  ASSERT_EQ(m_program.enable(), TWRC_SUCCESS);
  TW_MSG paint{m_program.window(), 0x000F, 0, 0};
  TW_EVENT event{&paint, MSG_XFERREADY};
  EXPECT_EQ(m_program.toSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_NOTDSEVENT);
  EXPECT_EQ(event.TWMessage, MSG_NULL);
}

TEST_F(SourceManagerTest, SourcesAreListedAndFoundByName) {
  ScopedEnv flatbed("OMR_TWAIN_FLATBED_FOLDER", feeder().string());
  ASSERT_EQ(m_program.openManager(), TWRC_SUCCESS);
  std::vector<std::string> names;
  TW_IDENTITY identity{};
  // MSG_GETFIRST starts the listing and MSG_GETNEXT continues it until the manager answers
  // anything but TWRC_SUCCESS. The one identity struct is refilled on each call.
  for (TW_UINT16 msg = MSG_GETFIRST;
       m_program.toManager(DG_CONTROL, DAT_IDENTITY, msg, &identity) == TWRC_SUCCESS;
       msg = MSG_GETNEXT) {
    names.emplace_back(identity.ProductName);
  }
  // The folders first, then whatever SANE finds.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "Folder feeder");
  EXPECT_EQ(names[1], "Folder flatbed");
  EXPECT_EQ(m_program.openSource("Folder flatbed"), TWRC_SUCCESS);
  EXPECT_STREQ(m_program.source().ProductName, "Folder flatbed");
  // Opening by name leaves the manager-assigned Id in the program's identity.
  EXPECT_NE(m_program.source().Id, 0u);
}

// The selection outlives closing the manager: a new Program with its own manager reads the same
// registry file and reports the choice as default.
TEST_F(SourceManagerTest, SelectedSourceBecomesTheDefaultForTheNextSession) {
  ScopedEnv flatbed("OMR_TWAIN_FLATBED_FOLDER", feeder().string());
  ASSERT_EQ(m_program.openManager(), TWRC_SUCCESS);
  TW_IDENTITY chosen{};
  std::string("Folder flatbed").copy(chosen.ProductName, 33);
  // Without a window to ask in, the selection is the source the program named.
  ASSERT_EQ(m_program.toManager(DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen), TWRC_SUCCESS);
  ASSERT_EQ(m_program.closeManager(), TWRC_SUCCESS);

  Program next;
  ASSERT_EQ(next.openManager(), TWRC_SUCCESS);
  TW_IDENTITY fallback{};
  ASSERT_EQ(next.toManager(DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &fallback), TWRC_SUCCESS);
  EXPECT_STREQ(fallback.ProductName, "Folder flatbed");
}

// Triplets sent in a state that does not allow them fail with the condition code that says why.
struct IllegalTriplet {
  const char* what;
  int state;  // reached before the triplet: 2 loaded, 3 manager open, 4 source open, 5 enabled
  TW_UINT32 dg;
  TW_UINT16 dat;
  TW_UINT16 msg;
  // The expected condition code, read from the manager or the source depending on where the test
  // routes the triplet.
  TW_UINT16 condition;
};

// Shares the fixture, so each case starts with its own empty registry and feeder.
class IllegalTripletTest : public SourceManagerTest,
                           public ::testing::WithParamInterface<IllegalTriplet> {};

TEST_P(IllegalTripletTest, FailsWithItsConditionCode) {
  const IllegalTriplet& triplet = GetParam();
  writeSheet(feeder() / "1.png", 4);
  // Reaches the case's state by doing each earlier step in order. State 2 needs no call, since the
  // Program already has the manager loaded.
  if (triplet.state >= 3) {
    ASSERT_EQ(m_program.openManager(), TWRC_SUCCESS);
  }
  if (triplet.state >= 4) {
    ASSERT_EQ(m_program.openSource(), TWRC_SUCCESS);
  }
  // Enabled without the feeder: one page, announced but not yet taken by the program, so the
  // source stays in state 5.
  if (triplet.state >= 5) {
    ASSERT_EQ(m_program.enable(), TWRC_SUCCESS);
  }

  // Every data structure the triplets take, big enough for any of them.
  union {
    TW_IDENTITY identity;
    TW_USERINTERFACE ui;
    TW_CAPABILITY capability;
    TW_PENDINGXFERS pending;
    TW_HANDLE dib;
    TW_HWND window;
  } data{};
  // Identity triplets carry the current source identity and parent triplets the program's window,
  // as real calls would. Other triplets go with the zeroed data.
  if (triplet.dat == DAT_IDENTITY) data.identity = m_program.source();
  if (triplet.dat == DAT_PARENT) data.window = m_program.window();
  // A set capability needs a real container; it is freed right after the call, whatever the
  // result.
  if (triplet.dat == DAT_CAPABILITY) {
    data.capability = {ICAP_XFERMECH, TWON_ONEVALUE, twHandleAlloc(sizeof(TW_ONEVALUE))};
  }
  // Parent and identity triplets are addressed to the manager; all others go to the source.
  const bool toManager = triplet.dat == DAT_PARENT || triplet.dat == DAT_IDENTITY;
  const TW_UINT16 rc = toManager ? m_program.toManager(triplet.dg, triplet.dat, triplet.msg, &data)
                                 : m_program.toSource(triplet.dg, triplet.dat, triplet.msg, &data);
  if (triplet.dat == DAT_CAPABILITY) twHandleFree(data.capability.hContainer);
  EXPECT_EQ(rc, TWRC_FAILURE);
  // Before a source is open, and for manager triplets, the manager keeps the failure's reason;
  // otherwise the source holds it.
  const TW_UINT16 condition =
      toManager || triplet.state < 4 ? m_program.managerCondition() : m_program.sourceCondition();
  EXPECT_EQ(condition, triplet.condition);
}

// Each case is named by its what field, so a failure shows which triplet it was.
INSTANTIATE_TEST_SUITE_P(
    States, IllegalTripletTest,
    ::testing::Values(
        IllegalTriplet{"OpenSourceBeforeTheManager", 2, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWCC_SEQERROR},
        IllegalTriplet{"CloseManagerNotOpen", 2, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, TWCC_SEQERROR},
        IllegalTriplet{"OpenManagerTwice", 3, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, TWCC_SEQERROR},
        IllegalTriplet{"EnableNoOpenSource", 3, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, TWCC_SEQERROR},
        IllegalTriplet{"CloseSourceNotOpen", 3, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, TWCC_NODS},
        IllegalTriplet{"CloseManagerWithSourceOpen", 4, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, TWCC_SEQERROR},
        IllegalTriplet{"SecondSource", 4, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWCC_MAXCONNECTIONS},
        IllegalTriplet{"SelectWithSourceOpen", 4, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, TWCC_SEQERROR},
        IllegalTriplet{"DisableNotEnabled", 4, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, TWCC_SEQERROR},
        IllegalTriplet{"TransferBeforeEnable", 4, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, TWCC_SEQERROR},
        IllegalTriplet{"EndTransferBeforeEnable", 4, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, TWCC_SEQERROR},
        IllegalTriplet{"UnknownTriplet", 4, DG_IMAGE, DAT_USERINTERFACE, MSG_GET, TWCC_BADPROTOCOL},
        IllegalTriplet{"CloseSourceWhileEnabled", 5, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, TWCC_SEQERROR},
        IllegalTriplet{"EnableTwice", 5, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, TWCC_SEQERROR},
        IllegalTriplet{"SetCapabilityWhileEnabled", 5, DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWCC_SEQERROR},
        IllegalTriplet{"TransferBeforeTransferReady", 5, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, TWCC_SEQERROR}),
    [](const ::testing::TestParamInfo<IllegalTriplet>& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace omr::twain
