#pragma once
// The eighteen retouch effects of the "ﾚﾀｯﾁ" list, applied in list order. Each reads one packed
// BGR buffer and writes another of the same size; the parameter runs from 0 to 255.

#include <array>

#include "omr/capture/PackedBgr.h"

namespace omr::capture {

inline constexpr int kEffectCount = 18;
inline constexpr int kDefaultEffectParameter = 127;

// The list's captions, in the order the effects are applied.
extern const std::array<const char*, kEffectCount> kEffectNames;

struct EffectSetting {
  bool on = false;
  int parameter = kDefaultEffectParameter;
  bool operator==(const EffectSetting&) const = default;
};
using RetouchSettings = std::array<EffectSetting, kEffectCount>;

// Effect `index` from `in` into `out` (resized to match); the parameter is clamped to 0..255.
void applyEffect(int index, const PackedBgr& in, PackedBgr& out, int parameter);

bool anyEffectOn(const RetouchSettings& settings);

// Every switched-on effect in order, each on the previous one's result.
PackedBgr retouch(PackedBgr page, const RetouchSettings& settings);

}  // namespace omr::capture
