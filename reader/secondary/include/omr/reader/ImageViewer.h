#pragma once
// The image viewer's work for one cell of the result table: the part of the sheet's scan that
// holds the ovals of the cell's question, so that a reading can be checked against the paper.
// The scan last shown stays decoded, so that clicking several cells of one sheet reads its file
// once.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/imaging/RgbImage.h"
#include "omr/platform/Result.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/UserPrompts.h"
#include "omr/reader/ViewerRegion.h"

namespace omr::reader {

// Put on the result panel's status line, followed by the scan's path, for a sheet that could not
// be read.
inline constexpr std::string_view kCannotShowLead = "表示できません：";

// What the viewer reads of the last batch run.
struct ViewerRun {
  const std::vector<std::string>& inputFiles;
  bool twoSided = false;
  int frontFieldCount = 0;              // result columns of the front side
  const std::vector<int>& zeroOffsetX;  // one per input file
  const std::vector<int>& zeroOffsetY;
};

// What the window shows.
struct ViewerShot {
  std::string caption;        // "画像ﾌｧｲﾙ=<path>  画像ｻｲｽﾞ=(<w>x<h>)"
  imaging::RgbImage picture;  // the region, turned and shrunk as shown
};

class ImageViewer {
 public:
  using Loader = std::function<platform::Result<imaging::RgbImage>(const std::filesystem::path&)>;

  // `load` decodes a scan; by default the image decoders.
  explicit ImageViewer(Loader load = {});

  // The region of the question in result column `col` on the sheet in `row`; `forceRotate`
  // (chkRotate) inverts the sheet's rotation flag; `screen` bounds the picture. A sheet that
  // could not be read gets kCannotShowLead + its path on the result panel's status line and
  // nothing to show; so does, quietly, a cell without a scan or ovals and a scan that does not
  // decode.
  std::optional<ViewerShot> showImage(const ResultTables& tables, const ViewerRun& run, int row,
                                      int col, bool forceRotate, PixelSize screen,
                                      UserPrompts& prompts);

 private:
  bool holdScan(const std::string& path);

  Loader m_load;
  std::string m_heldPath;    // the scan m_held was decoded from
  imaging::RgbImage m_held;  // the whole scan, decoded once per sheet
};

// The sheet's rotation flag (the result table's second-last column): a number other than 0, or
// "True", means it was scanned upside down.
bool isRotatedSheet(const TextGrid& grid, int row);

}  // namespace omr::reader
