/*
 * Answers capability messages for an open source using one-value containers only. handle rejects
 * unsupported capabilities, passes MSG_SET values to set for checking against the source's
 * abilities, and wraps the current or default value of a get in a newly allocated container. Two
 * settings records are kept: defaults fixed at construction, and current settings that set changes
 * and MSG_RESET restores. Resolutions travel as signed 16.16 fixed point through fix32Item and
 * fix32Value.
 */
#include "Capabilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace omr::twain {
namespace {

// The item type reported in get containers: booleans for the feeder capabilities, fixed point for
// resolution, and TW_UINT16 otherwise.
TW_UINT16 itemTypeOf(TW_UINT16 cap) {
  switch (cap) {
    case CAP_FEEDERENABLED:
    case CAP_AUTOFEED: return TWTY_BOOL;
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION: return TWTY_FIX32;
    default: return TWTY_UINT16;
  }
}

// A container with one value, for a get; nullptr when the memory cannot be had.
TW_HANDLE oneValue(TW_UINT16 itemType, TW_UINT32 item) {
  TW_HANDLE handle = twHandleAlloc(sizeof(TW_ONEVALUE));
  if (handle == nullptr) return nullptr;
  const TW_ONEVALUE value{itemType, item};
  std::memcpy(twHandleLock(handle), &value, sizeof value);
  twHandleUnlock(handle);
  return handle;
}

// A whole number of dots per inch given as any integer type is taken as well as fixed-point.
double dpiOf(const TW_ONEVALUE& value) {
  // Non-FIX32 items are read as plain integers, so 300 as TWTY_UINT16 means 300 dpi.
  return value.ItemType == TWTY_FIX32 ? fix32Value(value.Item) : static_cast<double>(value.Item);
}

}  // namespace

TW_UINT32 fix32Item(double value) {
  // Example: 300.5 * 65536 = 19693568. A negative value goes through int32, so -1.0 becomes
  // 0xFFFF0000.
  const auto scaled = static_cast<std::int32_t>(std::lround(value * 65536.0));
  return static_cast<TW_UINT32>(scaled);
}

// Reads the bits as signed first, so 0xFFFF0000 returns -1.0.
double fix32Value(TW_UINT32 item) { return static_cast<std::int32_t>(item) / 65536.0; }

Capabilities::Capabilities(SourceAbilities abilities) : m_abilities(std::move(abilities)) {
  // With no pixel types listed, the ScanSettings default, TWPT_RGB, stays.
  if (!m_abilities.pixelTypes.empty()) m_defaults.pixelType = m_abilities.pixelTypes.front();
  m_defaults.dpi = m_abilities.defaultDpi;
  m_settings = m_defaults;
}

bool Capabilities::supports(TW_UINT16 cap) const {
  switch (cap) {
    case ICAP_XFERMECH:
    case ICAP_PIXELTYPE: return true;
    case ICAP_XRESOLUTION:
    // Resolution is offered only when the source reports a maximum above 0.
    case ICAP_YRESOLUTION: return m_abilities.maxDpi > 0;
    case CAP_FEEDERENABLED:
    case CAP_AUTOFEED: return m_abilities.hasFeeder;
    default: return false;
  }
}

TW_UINT32 Capabilities::currentItem(TW_UINT16 cap, const ScanSettings& from) const {
  switch (cap) {
    case ICAP_PIXELTYPE: return from.pixelType;
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION: return fix32Item(from.dpi);
    case CAP_FEEDERENABLED: return from.feederEnabled ? 1 : 0;
    case CAP_AUTOFEED: return from.autofeed ? 1 : 0;
    // Of the supported capabilities, only ICAP_XFERMECH reaches this case.
    default: return TWSX_NATIVE;
  }
}

Reply Capabilities::handle(TW_UINT16 msg, TW_CAPABILITY& capability) {
  // Unsupported capabilities fail before the message is looked at.
  if (!supports(capability.Cap)) return failure(TWCC_CAPUNSUPPORTED);
  if (msg == MSG_SET) {
    // Only one-value containers are accepted for a set.
    if (capability.ConType != TWON_ONEVALUE || capability.hContainer == nullptr) {
      return failure(TWCC_BADVALUE);
    }
    TW_ONEVALUE value{};
    // The value is copied out and the container unlocked; the container stays with the caller.
    std::memcpy(&value, twHandleLock(capability.hContainer), sizeof value);
    twHandleUnlock(capability.hContainer);
    return set(capability.Cap, value);
  }
  // MSG_RESET restores every setting to its default, not only this capability, and then answers
  // like MSG_GETDEFAULT.
  if (msg == MSG_RESET) m_settings = m_defaults;
  const bool wantDefault = msg == MSG_GETDEFAULT || msg == MSG_RESET;
  // Any other message fails without changing the settings.
  if (msg != MSG_GET && msg != MSG_GETCURRENT && !wantDefault) return failure(TWCC_BADPROTOCOL);
  const TW_UINT32 item = currentItem(capability.Cap, wantDefault ? m_defaults : m_settings);
  capability.ConType = TWON_ONEVALUE;
  capability.hContainer = oneValue(itemTypeOf(capability.Cap), item);
  // A failed allocation is reported as low memory.
  return capability.hContainer != nullptr ? Reply{} : failure(TWCC_LOWMEMORY);
}

Reply Capabilities::set(TW_UINT16 cap, const TW_ONEVALUE& value) {
  const TW_UINT32 item = value.Item;
  switch (cap) {
    case ICAP_XFERMECH:
      // Only native transfer is accepted.
      return item == TWSX_NATIVE ? Reply{} : failure(TWCC_BADVALUE);
    case ICAP_PIXELTYPE: {
      const auto& types = m_abilities.pixelTypes;
      // The value must be one of the source's listed pixel types.
      if (std::find(types.begin(), types.end(), item) == types.end()) {
        return failure(TWCC_BADVALUE);
      }
      m_settings.pixelType = static_cast<TW_UINT16>(item);
      return {};
    }
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION: {
      const double dpi = dpiOf(value);
      // The range is inclusive at both ends, and the same dpi serves X and Y.
      if (dpi < m_abilities.minDpi || dpi > m_abilities.maxDpi) return failure(TWCC_BADVALUE);
      m_settings.dpi = dpi;
      return {};
    }
    case CAP_FEEDERENABLED:
      // Any nonzero item counts as true.
      m_settings.feederEnabled = item != 0;
      return {};
    case CAP_AUTOFEED:
      m_settings.autofeed = item != 0;
      return {};
    default:
      return failure(TWCC_CAPUNSUPPORTED);
  }
}

}  // namespace omr::twain
