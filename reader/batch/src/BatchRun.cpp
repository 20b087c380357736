/*
 * Runs one batch reading from the main window: it checks and lists the inputs (multi-page files
 * replaced by their pages), reads each image through the context's image source in list order, and
 * places each reading in the result tables, one row per image or, in two-sided runs, one row per
 * front/back pair. A Run lives for a single convert_start call: execute calls checkAndListInputs,
 * start, readImage for each input and close, in that order. A std::exception thrown while reading
 * or closing ends the run through fail. Two-sided runs keep each front in m_hold until its back
 * arrives, and cut-out index pages and digital columns are added at the end only when a cut-out
 * folder was chosen.
 */
#include "omr/reader/BatchRun.h"

#include <exception>

#include "omr/layout/ReadLimits.h"
#include "omr/platform/DataFolder.h"
#include "omr/platform/Profile.h"
#include "omr/reader/IndexPages.h"
#include "omr/reader/InputList.h"
#include "omr/reader/PageSplitting.h"
#include "omr/reader/PathNames.h"
#include "omr/reader/ReadFindings.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/SheetRows.h"

namespace omr::reader {
namespace {

using namespace setting;

// Width, in twips, of each digital column that insertDigitalColumns adds.
constexpr int kDigitalColumnWidthTwips = 500;
// An image that reports, say, 0 dpi gives scanDpi 300; the ">71" test in noteResolutions is the
// same bound.
constexpr int kLowestKnownDpi = 72;  // below it a resolution counts as unknown
constexpr int kFallbackDpi = 300;
constexpr const char* kCutOutFolderTitle =
    "デジタル採点画像(切り出し画像)を出力するフォルダを選択してください。";
constexpr const char* kStopped = "処理中断";
constexpr const char* kPagesNotSplit = "複数ページのファイルをページに分けられませんでした：";

// Keeps empty parts: "a,,b" gives "a", "", "b" and "a," gives "a", "". An empty text gives no
// parts at all, not one empty part.
std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// "（読取不可 1件、全問無記入 2件、複数ﾏｰｸ 8件）" after the count of a run, naming only what was found.
std::string findingsText(const ReadFindings& findings) {
  std::string text;
  // Counts of zero are skipped and "、" goes only between entries, so counts 1, 0 and 8 give "（読取不可
  // 1件、複数ﾏｰｸ 8件）", and all zeros give "".
  const auto add = [&text](std::string_view label, int count) {
    if (count == 0) return;
    text += (text.empty() ? "" : "、") + std::string(label) + " " + std::to_string(count) + "件";
  };
  add("読取不可", findings.unreadable);
  add("全問無記入", findings.blankSheets);
  add("複数ﾏｰｸ", findings.twoOrMoreMarks);
  return text.empty() ? text : "（" + text + "）";
}

// Only this exact pair of texts counts as an empty side; holdFront and placeBack then leave that
// side's texts out of the sheet.
bool isEmptySide(const EngineReading& r) { return r.result == "-1" && r.reliability == "0.0"; }

// What a two-sided run keeps of a front side until its back has been read.
struct FrontHold {
  // Empty when the front was an empty side, so placeBack knows to use the back's texts alone.
  std::string result, reliability, markedCounts, markKinds;
  std::string displayName;
  std::vector<std::string> multiQuestions, dotLists;
  bool failed = false;  // the front could not be read: the sheet is an error row already
  bool distortedPrint = false;
};

class Run {
 public:
  // With reuse, the mark tables are kept rather than rebuilt, and close restores values from the
  // open CSV file.
  Run(BatchRunContext& c, bool reuse) : m_c(c), m_reuse(reuse) {}

  // A stop request is checked before each image, so the image being read is finished first.
  RunOutcome execute() {
    if (!checkAndListInputs()) return RunOutcome::NotStarted;
    start();
    try {
      for (int r = 1; r <= m_c.run.inputFileCount; ++r) {
        if (m_c.window.stopRequested) return stop();
        const auto next = readImage(r);
        if (next != Next::Continue) return next == Next::Stopped ? RunOutcome::Stopped : RunOutcome::Failed;
      }
      close();
      return RunOutcome::Completed;
    } catch (const std::exception& error) {
      return fail(std::string("読取処理中にエラーが発生しました：") + error.what());
    }
  }

 private:
  enum class Next { Continue, Stopped, Failed };

  // The order matters: names are checked after page splitting so page files are checked too, and
  // the two-sided count is checked on the expanded list, so it counts pages rather than PDFs. A
  // run is two-sided whenever the back layout field is not blank after trimming.
  bool checkAndListInputs() {
    const Settings& s = m_c.settings;
    const std::string& source = s.text(kTxtSource);
    if (const auto problem = checkRunInputs(source, s.text(kIniFile))) return refuse(problem->message);
    m_c.window.lblDPI.clear();
    m_c.prompts.setStatus(StatusLine::Main, "");
    m_files = splitImageList(source, [&](int index) {
      m_c.prompts.setStatus(StatusLine::Main, "準備中..." + std::to_string(index));
      m_c.prompts.processPendingEvents();
    });
    listInputs();
    if (const auto problem = checkInputFiles(m_files)) return refuse(problem->message);
    if (!splitMultiPageInputs()) return false;
    if (const auto problem = checkFileNames(m_files)) return refuse(problem->message);
    m_c.run.twoSided = !trimmed(s.text(kIniFile2)).empty();
    if (const auto problem = checkTwoSidedCount(m_c.run.twoSided, m_files.size())) {
      return refuse(problem->message);
    }
    if (const auto problem = checkBackLayoutFile(m_c.run.twoSided, s.text(kIniFile2))) {
      return refuse(problem->message);
    }
    return true;
  }

  // Keeps the run's file list, output stems and count in step with m_files; it is called again
  // once pages have replaced multi-page inputs.
  void listInputs() {
    m_c.run.inputFiles = m_files;
    m_c.run.outputStems = outputStemsOf(m_files);
    m_c.run.inputFileCount = static_cast<int>(m_files.size());
  }

  // PDFs and multi-page TIFFs give way to their pages, read in page order like listed files.
  bool splitMultiPageInputs() {
    const ImageToolCommands tools(platform::programDataFolder());
    auto pages = expandMultiPageInputs(m_files, m_c.window.pagesOutputBase, tools, [this](const std::string& file) {
      m_c.prompts.setStatus(StatusLine::Main, "処理中..." + file);
      m_c.prompts.processPendingEvents();
    });
    if (!pages) return refuse(kPagesNotSplit + pages.error().message);
    // When nothing was split, the list built before stays as it is.
    if (*pages == m_files) return true;
    m_files = std::move(*pages);
    listInputs();
    return true;
  }

  // Returns false so that a check can hand its result straight back.
  bool refuse(const std::string& message) {
    m_c.prompts.warn(message);
    return false;
  }

  // The cut-out folder is cleared, so close writes no index pages unless this run chose a folder.
  // The image source gets every job before the first read.
  void start() {
    MainWindowState& w = m_c.window;
    w.stopRequested = false;
    setRunning(true);
    w.resultPanelVisible = false;
    const LayoutFiles layouts{m_c.settings.text(kIniFile), m_c.run.twoSided ? m_c.settings.text(kIniFile2) : ""};
    if (m_reuse) {
      reuseMarks(m_c.tables);
    } else {
      initMarks(m_c.tables, m_c.prompts, layouts);
    }
    RunWideState& run = m_c.run;
    run.zeroOffsetX.assign(m_files.size(), 0);
    run.zeroOffsetY.assign(m_files.size(), 0);
    run.cutOutFolder.clear();
    run.frontFieldCount = 0;
    m_c.images.beginRun(jobs());
  }

  // Builds every job afresh at each call. In a two-sided run odd indexes (1, 3, ...) are fronts
  // and even indexes are backs; one-sided runs use the front layout for all.
  std::vector<ImageJob> jobs() const {
    std::vector<ImageJob> jobs;
    // Each layout file is read once per run, not once per image.
    const std::string front = m_c.settings.text(kIniFile);
    const std::string back = m_c.run.twoSided ? m_c.settings.text(kIniFile2) : front;
    const int frontOvalHalfHeight = ovalHalfHeightOf(front);
    const int backOvalHalfHeight = m_c.run.twoSided ? ovalHalfHeightOf(back) : frontOvalHalfHeight;
    for (int r = 1; r <= static_cast<int>(m_files.size()); ++r) {
      const std::string& image = m_files[static_cast<std::size_t>(r - 1)];
      const bool isBack = m_c.run.twoSided && r % 2 == 0;
      ImageJob job;
      job.index = r;
      job.layoutFile = isBack ? back : front;
      job.ovalHalfHeight = isBack ? backOvalHalfHeight : frontOvalHalfHeight;
      job.image = image;
      job.outputStem = outputStemOf(m_c.run.outputStems, image);
      job.tuning = engineTuningFrom(m_c.settings);
      if (m_c.window.chkDebug) {
        // The debug image goes beside its scan: "/scans/a.jpg" with stem "a" gives
        // "/scans/debug-a.jpg".
        job.debugImage = withTrailingBackslash(parentFolderName(image)) + "debug-" + job.outputStem + ".jpg";
      }
      jobs.push_back(std::move(job));
    }
    return jobs;
  }

  void setRunning(bool running) {
    m_c.window.cmdConvertEnabled = !running;
    m_c.window.cmdStopEnabled = running;
  }

  RunOutcome stop() {
    m_c.prompts.setStatus(StatusLine::Main, kStopped);
    setRunning(false);
    return RunOutcome::Stopped;
  }

  // Anything that goes wrong unexpectedly is told to the user; the run buttons come back.
  RunOutcome fail(const std::string& message) {
    m_c.prompts.showMessage(message, "", MessageIcon::Warning, MessageButtons::Ok);
    m_c.prompts.setStatus(StatusLine::Main, kStopped);
    setRunning(false);
    return RunOutcome::Failed;
  }

  // The progress line reads, for example, "処理中(3/10)... a.jpg"; the optional pause hook runs after
  // the pending events.
  ImageCallbacks callbacksFor(int r, const std::string& image) {
    ImageCallbacks callbacks;
    callbacks.beforeImageDpi = [this, r, image] {
      m_c.prompts.setStatus(StatusLine::Main, "処理中(" + std::to_string(r) + "/" +
                                                  std::to_string(m_c.run.inputFileCount) + ")... " +
                                                  displayName(image));
      m_c.prompts.processPendingEvents();
      if (m_c.pauseAfterProgress) m_c.pauseAfterProgress();
    };
    callbacks.resolutionsKnown = [this](const EngineReading& reading) { noteResolutions(reading); };
    // A layout with no image areas never asks for a folder. The folder is asked for at most once
    // per run, at the first image that has areas; a cancelled choice leaves it empty, so no later
    // image gets cut-outs either. Otherwise the prefix is the folder plus the image's stem, such
    // as "/out/a-2".
    callbacks.cutOutPrefix = [this, image](int areaCount) -> std::string {
      if (areaCount <= 0) return "";
      if (!m_cutOutFolderAsked) {
        m_cutOutFolderAsked = true;
        m_c.run.cutOutFolder = m_c.prompts.chooseFolder(kCutOutFolderTitle, "").value_or("");
      }
      if (m_c.run.cutOutFolder.empty()) return "";
      return withTrailingBackslash(m_c.run.cutOutFolder) + outputStemOf(m_c.run.outputStems, image);
    };
    return callbacks;
  }

  // The label and the mismatch warning need both resolutions known; the warning is shown at most
  // once per run. scanDpi is updated at every image.
  void noteResolutions(const EngineReading& reading) {
    if (reading.editorDpi > 71 && reading.imageDpi > 71) {
      m_c.window.lblDPI = std::to_string(reading.imageDpi) + "dpi";
      if (reading.editorDpi != reading.imageDpi && m_dpiWarningPending) {
        m_dpiWarningPending = false;
        m_c.prompts.warn("マーク情報ファイルと入力画像ファイルのスキャン解像度が異なります。\r\n\r\n"
                         "マーク情報ファイル=" + std::to_string(reading.editorDpi) + "dpi" +
                         "  入力画像ファイル=" + std::to_string(reading.imageDpi) + "dpi");
      }
    }
    m_c.run.scanDpi = reading.imageDpi < kLowestKnownDpi ? kFallbackDpi : reading.imageDpi;
  }

  // Rebuilds this image's job; bad tuning text fails the run before the engine is called.
  // frontFieldCount comes from image 1 alone and stays 0 when that image fails, so every back is
  // shifted by it. A back whose front failed is not placed, since its sheet already holds an error
  // row.
  Next readImage(int r) {
    const std::string& image = m_files[static_cast<std::size_t>(r - 1)];
    const ImageJob job = jobs()[static_cast<std::size_t>(r - 1)];
    if (!job.tuning) {
      fail(job.tuning.error().message);
      return Next::Failed;
    }
    const EngineReading reading = m_c.images.read(job, callbacksFor(r, image));
    if (reading.status != 0) return readError(r, image, reading.status);
    if (m_c.run.twoSided && r == 1) m_c.run.frontFieldCount = static_cast<int>(splitAt(reading.result, ',').size());
    m_c.run.zeroOffsetX[static_cast<std::size_t>(r - 1)] = reading.offsetX;
    m_c.run.zeroOffsetY[static_cast<std::size_t>(r - 1)] = reading.offsetY;
    if (!m_c.run.twoSided) {
      placeOneSided(r, image, reading);
    } else if (r % 2 == 1) {
      holdFront(image, reading);
    } else if (!m_hold.failed) {
      placeBack(r / 2, reading);
    }
    return Next::Continue;
  }

  // The reason comes first, so that an unreadable scan is not taken for a blank sheet. Going on is
  // the default answer: stopping drops what the run has read.
  Next readError(int r, const std::string& image, int status) {
    const std::string lead = "読取エラーが発生しました：" + displayName(image) + "\r\n\r\n";
    if (!m_skipAllErrors) {
      m_c.prompts.showMessage(lead + readErrorReason(status), "", MessageIcon::Warning, MessageButtons::Ok);
      const bool skip = m_c.prompts.showMessage(lead + "エラーを全てスキップして残りの処理を継続しますか？", "",
                                                MessageIcon::Warning, MessageButtons::YesNoDefaultYes) ==
                        MessageAnswer::Yes;
      if (!skip) return stop(), Next::Stopped;
      m_skipAllErrors = true;
    }
    m_c.tables.readErrorReasons[placeErrorFor(r, image)] = readErrorReason(status);
    return Next::Continue;
  }

  // A two-sided sheet with an unreadable side becomes one error row at its own sheet index,
  // named after its front image. Returns the row placed.
  int placeErrorFor(int r, const std::string& image) {
    if (!m_c.run.twoSided) {
      placeErrorRow(m_c.tables, r, displayName(image));
      return r + kFirstSheetRow - 1;
    }
    const int sheet = (r + 1) / 2;
    const std::string& front = m_files[static_cast<std::size_t>(2 * sheet - 2)];
    placeErrorRow(m_c.tables, sheet, displayName(front));
    m_hold = FrontHold{};
    m_hold.failed = r % 2 == 1;
    return sheet + kFirstSheetRow - 1;
  }

  void placeOneSided(int r, const std::string& image, const EngineReading& reading) {
    placeSheetResult(m_c.tables, m_c.settings, r,
                     SheetReading{displayName(image), reading.result, reading.reliability,
                                  reading.markedCounts, reading.rotated, reading.skew, reading.markKinds,
                                  reading.distortedPrint});
    if (!reading.multiQuestions.empty()) {
      placeMultiAnswers(m_c.tables, r, reading.multiQuestions, reading.dotLists);
    }
  }

  // Display name, distortion and multi-answer lists are kept even for an empty front.
  void holdFront(const std::string& image, const EngineReading& reading) {
    m_hold = FrontHold{};
    if (!isEmptySide(reading)) {
      m_hold.result = reading.result;
      m_hold.reliability = reading.reliability;
      m_hold.markedCounts = reading.markedCounts;
      m_hold.markKinds = reading.markKinds;
    }
    m_hold.displayName = displayName(image);
    m_hold.distortedPrint = reading.distortedPrint;
    m_hold.multiQuestions = reading.multiQuestions;
    m_hold.dotLists = reading.dotLists;
  }

  // Rotation and skew come from the back; the sheet counts as distorted when either side is. With
  // front "1,2" and back "3" the result is "1,2,3"; an empty front gives "3"; an empty back leaves
  // the front's texts alone.
  void placeBack(int sheet, const EngineReading& back) {
    SheetReading merged{m_hold.displayName, m_hold.result, m_hold.reliability, m_hold.markedCounts,
                        back.rotated, back.skew, m_hold.markKinds,
                        m_hold.distortedPrint || back.distortedPrint};
    if (!isEmptySide(back)) {
      const bool hasFront = !m_hold.result.empty();
      const auto join = [&](const std::string& front, const std::string& backText) {
        return hasFront ? front + "," + backText : backText;
      };
      merged.result = join(m_hold.result, back.result);
      merged.reliability = join(m_hold.reliability, back.reliability);
      merged.markedCounts = join(m_hold.markedCounts, back.markedCounts);
      merged.markKinds = join(m_hold.markKinds, back.markKinds);
    }
    placeSheetResult(m_c.tables, m_c.settings, sheet, merged);

    // The back's questions follow the front's in the table.
    std::vector<std::string> questions = m_hold.multiQuestions;
    std::vector<std::string> dotLists = m_hold.dotLists;
    for (std::size_t k = 0; k < back.multiQuestions.size(); ++k) {
      // With 20 front fields, back question "3" becomes "23"; a back question without a dot list
      // gets "".
      questions.push_back(std::to_string(std::atoi(back.multiQuestions[k].c_str()) + m_c.run.frontFieldCount));
      dotLists.push_back(k < back.dotLists.size() ? back.dotLists[k] : "");
    }
    if (!questions.empty()) placeMultiAnswers(m_c.tables, sheet, questions, dotLists);
  }

  // Order: the CSV restore in reuse mode, index pages, finishFilling, then digital columns; the
  // status reads "処理完了: 10件" plus findingsText.
  void close() {
    ResultTables& tables = m_c.tables;
    if (m_reuse) (void)restoreFromCsv(tables, m_c.window.openCsvFile, m_c.settings);
    const int areas = m_c.run.cutOutFolder.empty() ? 0 : countAreasAndWritePages();
    const platform::Status painted = finishFilling(tables, m_c.settings, m_c.prompts);
    (void)painted;  // an invalid threshold is already on the message line
    if (areas > 0) insertDigitalColumns(areas);
    setRunning(false);
    m_c.prompts.setStatus(StatusLine::Main, "処理完了: " + std::to_string(m_c.run.inputFileCount) + "件" +
                                                findingsText(countReadFindings(tables)));
    m_c.prompts.beep();
    m_c.window.resultPanelVisible = true;
    m_c.window.gridCursorRow = kAggregationRow;
    m_c.window.gridCursorCol = 1;
  }

  // Two-sided runs number the back layout's areas after the front's, and frontImageAreaCount lets
  // pages and combo entries tell sides apart ("デ1  (表)", "デ3  (裏)"). A page that cannot be written
  // is warned about, and the remaining pages are still written.
  int countAreasAndWritePages() {
    RunWideState& run = m_c.run;
    const int front = countImageAreasIn(m_c.settings.text(kIniFile));
    int areas = front;
    if (run.twoSided) {
      run.frontImageAreaCount = front;
      areas += countImageAreasIn(m_c.settings.text(kIniFile2));
    }
    const IndexPageRun pages{run.cutOutFolder, run.inputFiles, run.outputStems, run.twoSided, run.frontImageAreaCount};
    for (int a = 0; a < areas; ++a) {
      const platform::Status written = writeIndexPage(pages, a);
      if (!written) m_c.prompts.warn("一覧ページを書き込めませんでした：" + written.error().message);
    }
    if (m_c.digitalPanelInit) m_c.digitalPanelInit(run.cutOutFolder);
    run.digitalComboEntries.clear();
    for (int a = 0; a < areas; ++a) {
      std::string entry = "デ" + std::to_string(a + 1);
      if (run.twoSided) entry += a < run.frontImageAreaCount ? "  (表)" : "  (裏)";
      run.digitalComboEntries.push_back(std::move(entry));
    }
    return areas;
  }

  // Each column is inserted at the same position, pushing the ones inserted before it rightwards,
  // so going from the last area to the first leaves them in area order before the trailing
  // columns.
  void insertDigitalColumns(int areas) {
    ResultTables& tables = m_c.tables;
    const int position = tables.grid.cols() - kTrailingColumns;
    for (int a = areas - 1; a >= 0; --a) {
      insertGridColumn(tables, position, kDigitalColumnWidthTwips);
      tables.grid.setText(kHeaderRow, position, digitalColumnLabel(a));
    }
    m_c.run.digitalComboIndex = 0;
    const TextGrid& copy = tables.csvCopyGrid;
    TextGrid& grid = tables.grid;
    // Only a reuse run whose CSV copy has the grid's exact shape copies back, for every sheet row,
    // the cells from the first digital column through the last answer column.
    if (!m_reuse || copy.rows() != grid.rows() || copy.cols() != grid.cols()) return;
    for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
      for (int col = grid.cols() - areas - kTrailingColumns; col <= lastAnswerColumn(grid); ++col) {
        grid.setText(row, col, copy.text(row, col));
      }
    }
  }

  BatchRunContext& m_c;
  const bool m_reuse;
  std::vector<std::string> m_files;
  // Per-run flags: a new Run for each convert_start call starts them anew.
  bool m_dpiWarningPending = true;
  bool m_cutOutFolderAsked = false;
  bool m_skipAllErrors = false;
  FrontHold m_hold;
};

}  // namespace

// The area count is the number of entries read from the layout's IMAGEAREA section, with the
// layout reader's section buffer size.
int countImageAreasIn(const std::string& layoutFile) {
  return static_cast<int>(platform::ProfileText::load(layoutFile).readSection("IMAGEAREA", layout::kSectionBufferSize).size());
}

RunOutcome convert_start(BatchRunContext& context, bool reuse) { return Run(context, reuse).execute(); }

}  // namespace omr::reader
