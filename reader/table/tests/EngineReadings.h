/*
 * Runs the engine over one sheet image with a layout and turns its results into the SheetReading
 * and multi-answer lists that the sheet-row functions take. readWithEngine builds fresh engine
 * state on each call, loads the layout, runs the sheet, and copies the results over only when the
 * status is 0. splitList breaks the layout's comma list of multi-answer questions into parts.
 */
#pragma once
// Readings of generated answer sheets through the engine, turned into what the batch run hands
// to the sheet rows: the engine's comma lists and its multi-answer dot lists.

#include <string>
#include <vector>

#include "EngineState.h"
#include "ResultText.h"
#include "Run.h"
#include "omr/reader/SheetRows.h"

namespace omr::reader::testing {

struct EngineReading {
  int status = 0;
  SheetReading sheet;
  std::vector<std::string> multiQuestions;  // 0-based question numbers
  std::vector<std::string> multiDotLists;
};

// Empty text gives no parts, but empty items between or after commas are kept, so "1," gives "1"
// and an empty part.
inline std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
    parts.push_back(text.substr(start, comma - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

inline EngineReading readWithEngine(const std::string& layoutFile, const std::string& imageFile,
                                    const std::string& displayName) {
  engine::EngineState state;
  engine::loadLayoutInto(state, layoutFile);
  int rotated = 0;
  EngineReading reading;
  reading.status = engine::runSheet(state, imageFile, rotated);
  reading.sheet.displayName = displayName;
  // A failed sheet carries only its status and display name; every other field keeps its default.
  if (reading.status != 0) return reading;
  reading.sheet.result = engine::resultText(state.results);
  reading.sheet.reliability = engine::reliabilityText(state.results);
  reading.sheet.markedCounts = engine::joinInts(state.results.markedCounts);
  reading.sheet.rotationFlag = rotated;
  reading.sheet.skew = state.geometry.skewSize;
  reading.sheet.markKinds = engine::joinInts(state.layout.kinds);
  reading.multiQuestions = splitList(state.layout.multiQuestionsText);
  reading.multiDotLists = state.results.multiDarkCounts;
  return reading;
}

}  // namespace omr::reader::testing
