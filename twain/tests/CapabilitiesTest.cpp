// One-value capabilities: what a source answers and which values it refuses.

#include <gtest/gtest.h>

#include "Capabilities.h"

namespace omr::twain {
namespace {

// A scanner with a feeder, grey and colour, and 50 to 600 dpi defaulting to 150; the refusals
// below are judged against these bounds, e.g. 1200 dpi lies above maxDpi.
SourceAbilities scanner() {
  SourceAbilities abilities;
  abilities.hasFeeder = true;
  abilities.pixelTypes = {TWPT_GRAY, TWPT_RGB};
  abilities.minDpi = 50;
  abilities.maxDpi = 600;
  abilities.defaultDpi = 150;
  return abilities;
}

// Sends a one-value MSG_SET and returns the reply. The container is allocated here and freed after
// handle returns, so handle only reads it.
Reply set(Capabilities& caps, TW_UINT16 cap, TW_UINT16 type, TW_UINT32 item) {
  TW_CAPABILITY capability{cap, TWON_ONEVALUE, twHandleAlloc(sizeof(TW_ONEVALUE))};
  *static_cast<TW_ONEVALUE*>(capability.hContainer) = {type, item};
  const Reply reply = caps.handle(MSG_SET, capability);
  twHandleFree(capability.hContainer);
  return reply;
}

// Asks with a null container. On success handle fills a one-value container, which this helper
// reads and then frees.
TW_ONEVALUE get(Capabilities& caps, TW_UINT16 cap, TW_UINT16 msg = MSG_GET) {
  TW_CAPABILITY capability{cap, 0, nullptr};
  EXPECT_EQ(caps.handle(msg, capability).returnCode, TWRC_SUCCESS);
  EXPECT_EQ(capability.ConType, TWON_ONEVALUE);
  const TW_ONEVALUE value = *static_cast<TW_ONEVALUE*>(capability.hContainer);
  twHandleFree(capability.hContainer);
  return value;
}

// ICAP_XRESOLUTION set to 300.5 is read back from ICAP_YRESOLUTION, so both share the one dpi
// setting. MSG_GETDEFAULT gives defaultDpi 150, and MSG_RESET answers grey and also puts the
// setting back to it.
TEST(CapabilitiesTest, SettingsFollowTheValuesSet) {
  Capabilities caps(scanner());
  EXPECT_EQ(caps.settings().pixelType, TWPT_GRAY);
  EXPECT_EQ(set(caps, ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB).returnCode, TWRC_SUCCESS);
  EXPECT_EQ(set(caps, ICAP_XRESOLUTION, TWTY_FIX32, fix32Item(300.5)).returnCode, TWRC_SUCCESS);
  EXPECT_EQ(set(caps, CAP_FEEDERENABLED, TWTY_BOOL, 1).returnCode, TWRC_SUCCESS);
  EXPECT_EQ(caps.settings().pixelType, TWPT_RGB);
  EXPECT_DOUBLE_EQ(caps.settings().dpi, 300.5);
  EXPECT_TRUE(caps.settings().feederEnabled);
  EXPECT_FALSE(caps.settings().autofeed);

  const TW_ONEVALUE resolution = get(caps, ICAP_YRESOLUTION);
  EXPECT_EQ(resolution.ItemType, TWTY_FIX32);
  EXPECT_DOUBLE_EQ(fix32Value(resolution.Item), 300.5);
  EXPECT_EQ(get(caps, CAP_FEEDERENABLED).ItemType, TWTY_BOOL);
  EXPECT_DOUBLE_EQ(fix32Value(get(caps, ICAP_XRESOLUTION, MSG_GETDEFAULT).Item), 150.0);
  EXPECT_EQ(get(caps, ICAP_PIXELTYPE, MSG_RESET).Item, TWPT_GRAY);
  EXPECT_EQ(caps.settings().pixelType, TWPT_GRAY);
}

// Refused sets leave the settings unchanged: pixel type stays grey after TWPT_BW is turned down.
// An unknown capability id gets TWCC_CAPUNSUPPORTED rather than TWCC_BADVALUE.
TEST(CapabilitiesTest, ValuesTheSourceCannotTakeAreRefused) {
  Capabilities caps(scanner());
  EXPECT_EQ(set(caps, ICAP_XFERMECH, TWTY_UINT16, TWSX_NATIVE).returnCode, TWRC_SUCCESS);
  EXPECT_EQ(set(caps, ICAP_XFERMECH, TWTY_UINT16, 2).condition, TWCC_BADVALUE);
  EXPECT_EQ(set(caps, ICAP_PIXELTYPE, TWTY_UINT16, TWPT_BW).condition, TWCC_BADVALUE);
  EXPECT_EQ(set(caps, ICAP_XRESOLUTION, TWTY_FIX32, fix32Item(1200)).condition, TWCC_BADVALUE);
  EXPECT_EQ(set(caps, 0x9999, TWTY_UINT16, 0).condition, TWCC_CAPUNSUPPORTED);
  EXPECT_EQ(caps.settings().pixelType, TWPT_GRAY);
}

TEST(CapabilitiesTest, ASourceWithoutFeederOrResolutionDoesNotAnswerThem) {
  // A refused get must leave hContainer null, so the caller has nothing to free.
  Capabilities caps(SourceAbilities{});
  for (TW_UINT16 cap : {CAP_FEEDERENABLED, CAP_AUTOFEED, ICAP_XRESOLUTION}) {
    TW_CAPABILITY capability{cap, 0, nullptr};
    EXPECT_EQ(caps.handle(MSG_GET, capability).condition, TWCC_CAPUNSUPPORTED) << cap;
    EXPECT_EQ(capability.hContainer, nullptr);
  }
}

}  // namespace
}  // namespace omr::twain
