#pragma once
// The batch reading run: checks the inputs, reads every image through the engine, writes one
// row per sheet into the result tables, and closes with the judgement colours, the cut-out
// index pages and the digital-scoring columns.

#include <functional>
#include <string>
#include <vector>

#include "omr/reader/ImageSource.h"
#include "omr/reader/OutputStems.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/Settings.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

// What the main window shows and holds that the run reads or changes.
struct MainWindowState {
  bool chkDebug = false;
  bool cmdConvertEnabled = true;
  bool cmdStopEnabled = false;
  bool stopRequested = false;  // set by the stop button, tested before every image
  std::string lblDPI;
  bool resultPanelVisible = false;
  std::string openCsvFile;  // the reading file last chosen to be opened (reuse mode)
  // The page files of PDFs and multi-page TIFFs go to "<this>-pages"; empty (the window has no
  // output yet): beside each such file, in a folder named after it.
  std::string pagesOutputBase;
  int gridCursorRow = 0;
  int gridCursorCol = 0;
};

// What the last run leaves for the result panel and the secondary windows.
struct RunWideState {
  std::vector<std::string> inputFiles;
  OutputStems outputStems;  // what the outputs named after each input are called
  int inputFileCount = 0;
  bool twoSided = false;
  int frontFieldCount = 0;
  int frontImageAreaCount = 0;
  int scanDpi = 300;
  std::vector<int> zeroOffsetX;  // one per input file
  std::vector<int> zeroOffsetY;
  std::string cutOutFolder;
  std::vector<std::string> digitalComboEntries;  // "デ1", "デ2  (表)", ...
  int digitalComboIndex = -1;
};

struct BatchRunContext {
  UserPrompts& prompts;
  Settings& settings;
  ResultTables& tables;
  MainWindowState& window;
  RunWideState& run;
  ImageSource& images;
  // The digital scoring panel rebuilds its table from the cut-out folder.
  std::function<void(const std::string& cutOutFolder)> digitalPanelInit;
  // The pause after each image's progress line, during which a stop press gets through.
  std::function<void()> pauseAfterProgress;
};

enum class RunOutcome { NotStarted, Stopped, Completed, Failed };

// `reuse`: the table was loaded from a reading file and is read again; its answers and
// digital scores are put back afterwards.
RunOutcome convert_start(BatchRunContext& context, bool reuse);

// Entries of the [IMAGEAREA] section of a layout file (0 when missing or empty).
int countImageAreasIn(const std::string& layoutFile);

}  // namespace omr::reader
