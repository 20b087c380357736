/*
 * Runs the retouch effects on a page. kEffects and kEffectNames are parallel tables indexed by
 * effect number. applyEffect sizes the output and calls one effect with its parameter clamped to
 * 0–255. retouch applies every enabled effect in table order, each reading the previous result, by
 * swapping two buffers.
 */
#include "omr/capture/Retouch.h"

#include <algorithm>
#include <utility>

#include "RetouchEffects.h"

namespace omr::capture {
namespace {

using EffectFunction = void (*)(const PackedBgr&, PackedBgr&, int);

// This order is the order in which effects are applied, and it must match kEffectNames and the
// indices in RetouchSettings; for example, index 2 is invert, which the saver test relies on.
constexpr std::array<EffectFunction, kEffectCount> kEffects = {effects::deinterlace,
                                                               effects::greyscale,
                                                               effects::invert,
                                                               effects::mirror,
                                                               effects::flip,
                                                               effects::median,
                                                               effects::brightness,
                                                               effects::contrast,
                                                               effects::gamma,
                                                               effects::saturation,
                                                               effects::binarise,
                                                               effects::mosaic,
                                                               effects::lineDrawing,
                                                               effects::emboss,
                                                               effects::sharpen,
                                                               effects::thinning,
                                                               effects::colourTemperature,
                                                               effects::oilPainting};

}  // namespace

// Display names, one per kEffects entry and in the same order.
const std::array<const char*, kEffectCount> kEffectNames = {"インターレース解除",
                                                            "グレースケール",
                                                            "色反転",
                                                            "左右反転",
                                                            "上下反転",
                                                            "ノイズ除去",
                                                            "輝度",
                                                            "コントラスト",
                                                            "ガンマ補正",
                                                            "彩度",
                                                            "2値化",
                                                            "モザイク",
                                                            "線画",
                                                            "エンボス",
                                                            "シャープ",
                                                            "細線化",
                                                            "色温度",
                                                            "油絵"};

void applyEffect(int index, const PackedBgr& in, PackedBgr& out, int parameter) {
  // Effects assume that out has in's size; reallocating only on a mismatch lets retouch reuse the
  // spare buffer for effect after effect.
  if (out.width != in.width || out.height != in.height) out = PackedBgr(in.width, in.height);
  // at throws std::out_of_range for an index outside the table.
  kEffects.at(std::size_t(index))(in, out, std::clamp(parameter, 0, 255));
}

bool anyEffectOn(const RetouchSettings& settings) {
  // The saver uses this to skip the conversion to packed BGR and back when nothing would change.
  return std::any_of(settings.begin(), settings.end(), [](const auto& e) { return e.on; });
}

PackedBgr retouch(PackedBgr page, const RetouchSettings& settings) {
  PackedBgr spare;
  for (int k = 0; k < kEffectCount; ++k) {
    if (!settings[std::size_t(k)].on) continue;
    applyEffect(k, page, spare, settings[std::size_t(k)].parameter);
    // After the swap, page holds the latest result and spare holds the previous input, which the
    // next effect overwrites; with nothing enabled, the page comes back as given.
    std::swap(page, spare);
  }
  return page;
}

}  // namespace omr::capture
