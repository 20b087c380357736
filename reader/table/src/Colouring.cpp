/*
 * Turns the threshold settings into the shown text and colours of the result grid, reading each
 * cell's measurement from reliGrid and writing into grid. noMarkValue rewrites single-answer
 * readings below the no-mark threshold as "-1". paintColor walks each sheet row and non-digital
 * answer column: multi-answer cells are rebuilt from their dot counts, and single-answer cells are
 * coloured by density. updateColors and reRead build on paintColor; reRead first copies the first
 * readings from saveGrid and saveReliGrid back into cells that show "-1".
 */
#include "omr/reader/Colouring.h"

#include <string>
#include <vector>

#include "omr/reader/ResultColumns.h"
#include "omr/reader/TextNumbers.h"
#include "omr/reader/Thresholds.h"

namespace omr::reader {
namespace {

// The text a cell shows once the no-mark rule has cleared it; reRead looks for exactly this text.
constexpr std::string_view kNoReading = "-1";
// Measurement texts that carry no dot counts: a cell filled from a file or by hand, and a
// sheet that could not be read.
constexpr std::string_view kNoMeasurement = "999";
constexpr std::string_view kUnreadMeasurement = "-1";
// A value of 2 or more in a cell's marked-count column makes a single-answer cell count as
// multi-marked.
constexpr int kMultiMarkedCount = 2;

// True only for text other than the two no-count texts. For example, "3,0,5" gives true, while
// "999", "-1" and "" give false.
bool hasDotCounts(std::string_view measurement) {
  return !measurement.empty() && measurement != kNoMeasurement && measurement != kUnreadMeasurement;
}

// Everything one colouring pass needs to know besides the cell.
struct PaintContext {
  // Held by reference, so a context must not outlive the tables it paints.
  ResultTables& tables;
  bool tenAsZero;
  bool greyMultiMarked;
  int countColumnBase;  // markedCountColumn of column 1
  // May hold an error. Single-answer painting then fails and stops the pass.
  platform::Result<DensityThresholds> density;
  // May hold an error. Multi-answer painting then fails and stops the pass.
  platform::Result<DotThresholds> dots;
};

// The labels of every choice counted above the minimum, in choice order, blank-separated.
std::string multiAnswerText(const std::vector<std::string>& counts, std::optional<int> kind,
                            bool tenAsZero, double minimum) {
  std::string text;
  for (std::size_t g = 0; g < counts.size(); ++g) {
    // A choice is kept only when its count is strictly above the minimum. Without a mark kind no
    // label is made, so the text comes out empty. For example, counts {"5","0","7"} with minimum 3
    // keep choices 1 and 3.
    if (!(leadingNumber(counts[g]) > minimum) || !kind) continue;
    // Choice numbers start at 1, while the index g starts at 0.
    const auto label = shownChoiceLabel(*kind, static_cast<int>(g) + 1, tenAsZero);
    if (label) text += " " + *label;
  }
  // Each label was added with a leading blank, so trimming drops the first one: " 1 3" becomes "1
  // 3".
  return std::string(trimBlanks(text));
}

// True when any count lies strictly inside the open band minimum ± range. With minimum 10 and
// range 2, a count of 9 is near and a count of 12 is not.
bool nearMinimum(const std::vector<std::string>& counts, const DotThresholds& dots) {
  for (const std::string& count : counts) {
    const double value = leadingNumber(count);
    if (dots.minimum - dots.range < value && value < dots.minimum + dots.range) return true;
  }
  return false;
}

// Returns false without touching the cell when the dot thresholds are invalid. The column width is
// set on every call, whether or not the cell had counts.
bool paintMultiAnswerCell(PaintContext& context, int row, int col) {
  if (!context.dots) return false;
  TextGrid& grid = context.tables.grid;
  // The colour is reset first, so a hand-filled or unread cell ends up white with its text
  // untouched.
  grid.setColor(row, col, QbColor::BrightWhite);
  const std::string& measurement = context.tables.reliGrid.text(row, col);
  if (hasDotCounts(measurement)) {
    const auto counts = splitText(measurement, ',');
    grid.setText(row, col,
                 multiAnswerText(counts, markKindOfColumn(context.tables, col), context.tenAsZero,
                                 context.dots->minimum));
    if (nearMinimum(counts, *context.dots)) grid.setColor(row, col, QbColor::LightGreen);
  }
  grid.setColWidth(col, pixelsToTwips(kMultiAnswerColumnWidthPixels));
  return true;
}

// Kind-0 cells show the tenth choice as "0" or "10" as the setting says.
void convertTenAndZero(PaintContext& context, int row, int col) {
  if (markKindOfColumn(context.tables, col) != 0) return;
  TextGrid& grid = context.tables.grid;
  // Only the exact texts "10" and "0" are swapped. Any other text is left alone.
  if (context.tenAsZero && grid.text(row, col) == "10") grid.setText(row, col, "0");
  if (!context.tenAsZero && grid.text(row, col) == "0") grid.setText(row, col, "10");
}

// The checks run in a fixed order, and the first hit wins: below no-mark gives red, then
// multi-marked gives grey (when enabled), then below faint gives cyan. With noMark 30 and
// faintMark 60, a density of 20 is red even if multi-marked, and a density of 45 with count 1 is
// cyan.
QbColor singleAnswerColor(const PaintContext& context, int row, int col) {
  const TextGrid& measurements = context.tables.reliGrid;
  const double density = leadingNumber(measurements.text(row, col));
  // The caller has already checked that density holds a value.
  if (context.density->noMark > density) return QbColor::LightRed;
  // The count columns follow the answer columns in the same order from countColumnBase. For
  // example, answer column 3 reads from base + 2.
  const int countColumn = context.countColumnBase + col - 1;
  if (context.greyMultiMarked &&
      leadingNumber(measurements.text(row, countColumn)) >= kMultiMarkedCount) {
    return QbColor::Grey;
  }
  if (context.density->faintMark > density) return QbColor::LightCyan;
  return QbColor::BrightWhite;
}

bool paintSingleAnswerCell(PaintContext& context, int row, int col) {
  // Runs before the threshold check, so the 0/10 text still changes when painting then fails.
  convertTenAndZero(context, row, col);
  if (!context.density) return false;
  context.tables.grid.setColor(row, col, singleAnswerColor(context, row, col));
  return true;
}

}  // namespace

// Fails when the no-mark setting is invalid. A cell with a measurement equal to the threshold
// keeps its text: with a threshold of 30, "25" becomes "-1" and "30" stays.
platform::Status noMarkValue(ResultTables& tables, const Settings& settings) {
  const auto noMark = thresholdValue(settings, kNoMarkValueSetting);
  if (!noMark) return platform::Error{std::string(kInvalidThresholdMessage)};
  TextGrid& grid = tables.grid;
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
    for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
      // Digital columns and multi-answer columns carry no density to compare.
      if (isDigitalColumn(grid, col) || isMultiAnswerColumn(grid, col)) continue;
      const std::string& density = tables.reliGrid.text(row, col);
      if (!density.empty() && *noMark > leadingNumber(density))
        grid.setText(row, col, std::string(kNoReading));
    }
  }
  return platform::success();
}

// Stops at the first cell that cannot be painted and reports the error on the status line. Cells
// painted before it keep their new colours, and hasMultiAnswerColumn is left as it was.
platform::Status paintColor(ResultTables& tables, const Settings& settings, UserPrompts& prompts) {
  PaintContext context{tables,
                       settings.isChecked(kTenAsZeroSetting),
                       settings.isChecked(kMultiMarkedSetting),
                       markedCountColumn(tables, 1),
                       densityThresholds(settings),
                       dotThresholds(settings)};
  TextGrid& grid = tables.grid;
  // Stored only after a full pass. With no sheet rows the loop never runs, so the stored value is
  // false.
  bool hasMultiAnswerColumn = false;
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
    for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
      if (isDigitalColumn(grid, col)) continue;
      const bool multi = isMultiAnswerColumn(grid, col);
      hasMultiAnswerColumn = hasMultiAnswerColumn || multi;
      const bool painted = multi ? paintMultiAnswerCell(context, row, col)
                                 : paintSingleAnswerCell(context, row, col);
      if (!painted) {
        prompts.setStatus(StatusLine::Main, kInvalidThresholdMessage);
        return platform::Error{std::string(kInvalidThresholdMessage)};
      }
    }
  }
  tables.hasMultiAnswerColumn = hasMultiAnswerColumn;
  return platform::success();
}

// The slider positions come from the setting texts even when painting fails. painted records
// whether paintColor succeeded.
UpdateOutcome updateColors(ResultTables& tables, const Settings& settings, UserPrompts& prompts) {
  UpdateOutcome outcome;
  outcome.noMarkSlider = sliderPositionForText(thresholdText(settings, kNoMarkValueSetting));
  outcome.faintMarkSlider = sliderPositionForText(thresholdText(settings, kMarkValueSetting));
  outcome.painted = paintColor(tables, settings, prompts).ok();
  return outcome;
}

// Returns nothing, and changes nothing, when the user declines. The loop starts at column 0, so
// the name column is restored as well.
std::optional<UpdateOutcome> reRead(ResultTables& tables, const Settings& settings,
                                    UserPrompts& prompts) {
  if (!prompts.confirm(kReReadQuestion)) return std::nullopt;
  TextGrid& grid = tables.grid;
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
    for (int col = 0; col < grid.cols(); ++col) {
      // Digital columns were added after the first readings were kept: nothing to go back to.
      if (grid.text(row, col) != kNoReading || isDigitalColumn(grid, col) ||
          !tables.saveGrid.contains(row, col)) {
        continue;
      }
      grid.setText(row, col, tables.saveGrid.text(row, col));
      // Measurements are restored only where reliGrid has the cell.
      if (tables.reliGrid.contains(row, col))
        tables.reliGrid.setText(row, col, tables.saveReliGrid.text(row, col));
    }
  }
  UpdateOutcome outcome = updateColors(tables, settings, prompts);
  (void)noMarkValue(tables, settings);
  return outcome;
}

}  // namespace omr::reader
