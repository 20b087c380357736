#pragma once
// Printing a designed sheet and writing the answers on it with a pencil.

#include <cstdint>
#include <vector>

#include "omr/imaging/RgbImage.h"
#include "omr/sheetgen/Answers.h"
#include "omr/sheetgen/SheetDesign.h"

namespace omr::sheetgen {

// The colour the sheet is printed in (the registration discs are always black). Darkness is
// judged on the red component: pink drops out entirely, grey leaves blank ovals a few dark
// pixels at the higher thresholds, as plain office prints do.
enum class PrintInk { Grey, Pink };

struct RenderOptions {
  PrintInk ink = PrintInk::Grey;
  std::uint32_t seed = 1;  // pencil texture and jitter
};

imaging::RgbImage renderSheet(const SheetDesign& design, const std::vector<AnswerSpec>& answers,
                              const RenderOptions& options);

}  // namespace omr::sheetgen
