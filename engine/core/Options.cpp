/*
 * Turns one named option request into a change of the engine's tuning values or a diagnostic
 * reply. applyOption walks the kActions table and runs the handler of the single entry whose name
 * equals the request's action; all names in the table differ, so table order only affects search
 * time. Setters copy request.value or valueText into state.options, some after scaling
 * (thousandths, or a percent such as 75 becoming 0.75). Getters copy a layout, geometry or
 * last-run value into the reply and leave every other reply field unset.
 */
#include "Options.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "ResultText.h"
#include "omr/imaging/ScanDensity.h"

namespace omr::engine {
namespace {

using Handler = void (*)(EngineState&, const OptionRequest&, OptionReply&);

// One table row: an exact, case-sensitive action name and the handler it runs; setters ignore the
// reply, so their reply stays empty.
struct Action {
  std::string_view name;
  Handler handler;
};

std::int32_t truncToInt32(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::trunc(value), kLow, kHigh));
}

// valueText names an image file whose declared scan density is read. When found, ret is 1 and
// retValue is the x or y density; otherwise retValue is -1 and ret 0. This differs from chk_rotate
// and the editor dpi getters, which report ret 0.
void replyDpi(const OptionRequest& request, OptionReply& reply, bool horizontal) {
  const auto density = imaging::readScanDensity(std::filesystem::path(request.valueText));
  reply.retValue = density.found ? (horizontal ? density.x : density.y) : -1;
  reply.ret = density.found ? 1 : 0;
}

// Searched in this order; the first exact match runs.
constexpr Action kActions[] = {
    {"chk_rotate",
     [](EngineState&, const OptionRequest& q, OptionReply& r) {
       // Echoes the caller's own rotated flag, which runSheet sets while a sheet is read turned by
       // 180 degrees.
       r.retValue = q.rotatedFlag;
       r.ret = 0;
     }},
    {"get_editor_dpi_x",
     [](EngineState& s, const OptionRequest&, OptionReply& r) {
       r.retValue = s.layout.dpiX;
       r.ret = 0;
     }},
    {"get_editor_dpi_y",
     [](EngineState& s, const OptionRequest&, OptionReply& r) {
       r.retValue = s.layout.dpiY;
       r.ret = 0;
     }},
    {"get_dpi_x", [](EngineState&, const OptionRequest& q, OptionReply& r) { replyDpi(q, r, true); }},
    {"get_dpi_y", [](EngineState&, const OptionRequest& q, OptionReply& r) { replyDpi(q, r, false); }},
    {"get_skew_size",
     [](EngineState& s, const OptionRequest&, OptionReply& r) { r.retValue = s.geometry.skewSize; }},
    {"get_center3_x",
     [](EngineState& s, const OptionRequest&, OptionReply& r) { r.retValue = s.layout.zeroMarks[2].x; }},
    {"get_center3_y",
     [](EngineState& s, const OptionRequest&, OptionReply& r) { r.retValue = s.layout.zeroMarks[2].y; }},
    {"get_nomarkmin_1000",
     [](EngineState& s, const OptionRequest&, OptionReply& r) {
       // Reported in thousandths so an integer carries three decimals. It pairs with
       // set_nomarkmin_1000: 250 stored as 0.25 reads back as 250.
       r.retValue = truncToInt32(s.options.nomarkMin * 1000);
     }},
    {"set_nomarkmin_1000",
     [](EngineState& s, const OptionRequest& q, OptionReply&) { s.options.nomarkMin = q.value / 1000.0; }},
    {"get_nomarkmin_dots",
     [](EngineState& s, const OptionRequest&, OptionReply& r) { r.retValue = s.options.nomarkMinDots; }},
    {"set_nomarkmin_dots",
     [](EngineState& s, const OptionRequest& q, OptionReply&) { s.options.nomarkMinDots = q.value; }},
    {"get_markcolormin",
     [](EngineState& s, const OptionRequest&, OptionReply& r) { r.retValue = s.options.ovalColorMin; }},
    {"set_markcolormin",
     [](EngineState& s, const OptionRequest& q, OptionReply&) { s.options.ovalColorMin = q.value; }},
    {"set_debug_filename",
     [](EngineState& s, const OptionRequest& q, OptionReply&) { s.options.debugFileName = q.valueText; }},
    {"get_multi_questions",
     [](EngineState& s, const OptionRequest&, OptionReply& r) {
       // Both outputs are filled: the number of multi-answer questions and the layout's text for
       // them.
       r.retValue = static_cast<std::int32_t>(s.layout.multiQuestions.size());
       r.retValueText = s.layout.multiQuestionsText;
     }},
    {"get_multi_dots_per_question",
     [](EngineState& s, const OptionRequest& q, OptionReply& r) {
       // A position outside the list, or no run yet, gives an empty list.
       const auto& texts = s.results.multiDarkCounts;
       // A negative position is rejected before the cast to size_t. retValueText is always set
       // (possibly empty); retValue and ret stay unset.
       const bool inList = q.value >= 0 && static_cast<std::size_t>(q.value) < texts.size();
       r.retValueText = inList ? texts[static_cast<std::size_t>(q.value)] : std::string();
     }},
    {"get_diffzero_x",
     [](EngineState& s, const OptionRequest&, OptionReply& r) { r.retValue = s.geometry.dx; }},
    {"get_diffzero_y",
     [](EngineState& s, const OptionRequest&, OptionReply& r) { r.retValue = s.geometry.dy; }},
    {"set_imagearea_jpeg_file",
     [](EngineState& s, const OptionRequest& q, OptionReply&) { s.options.imageAreaBaseName = q.valueText; }},
    {"set_imagescale_rate_percent",
     [](EngineState& s, const OptionRequest& q, OptionReply&) { s.options.imageScaleRate = q.value / 100.0; }},
    {"set_imagesharpen_rate",
     [](EngineState& s, const OptionRequest& q, OptionReply&) { s.options.imageSharpenRate = q.value; }},
    {"get_imagearea_count",
     [](EngineState& s, const OptionRequest&, OptionReply& r) {
       r.retValue = static_cast<std::int32_t>(s.layout.imageAreas.size());
     }},
    {"set_multi_marked_multiply_1000",
     [](EngineState& s, const OptionRequest& q, OptionReply&) {
       // Thousandths again: a value of 1500 sets a multiplier of 1.5.
       s.options.multiMarkedMultiply = q.value / 1000.0;
     }},
    {"get_marked_counts",
     [](EngineState& s, const OptionRequest&, OptionReply& r) {
       // Comma list of the last run's marked counts, empty before any run.
       r.retValueText = joinInts(s.results.markedCounts);
     }},
    {"set_zero_mark_color_min",
     [](EngineState& s, const OptionRequest& q, OptionReply&) { s.options.zeroMarkColorMin = q.value; }},
    {"get_zero_mark_color_min",
     [](EngineState& s, const OptionRequest&, OptionReply& r) { r.retValue = s.options.zeroMarkColorMin; }},
    {"get_markkinds",
     [](EngineState& s, const OptionRequest&, OptionReply& r) { r.retValueText = joinInts(s.layout.kinds); }},
};

}  // namespace

// The reply starts with all three outputs empty. An unknown action and a setter therefore both
// return an empty reply, and the caller keeps its own values for every output.
OptionReply applyOption(EngineState& state, const OptionRequest& request) {
  OptionReply reply;
  const auto match = std::find_if(std::begin(kActions), std::end(kActions),
                                  [&](const Action& a) { return a.name == request.action; });
  if (match != std::end(kActions)) match->handler(state, request, reply);
  return reply;
}

}  // namespace omr::engine
