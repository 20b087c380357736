#pragma once
// One image through the engine, with the calls in the order the batch run makes them. The run
// asks for the cut-out folder between the two halves (after the engine has told how many image
// areas the layout has), so the calls are split there.

#include <functional>
#include <string>
#include <vector>

#include "omr/platform/Result.h"
#include "omr/reader/ReadingEngine.h"

namespace omr::reader {

class Settings;

// The engine options of one image, taken from the settings as numbers.
struct EngineTuning {
  int noMarkedPercent = 10;     // txtNoMarkedPer
  int multiMarked1000 = 2000;   // txtMultiMarked x 1000
  int imageSizePercent = 75;    // ComboImageSize
  int sharpenRate = 30;         // ComboSharpenRate
  int zeroColor = 150;          // ZeroColor
};

// The settings' texts as numbers, rounded to the nearest integer with halves to even; a text
// that is not a number is an Error naming the setting and its text.
platform::Result<EngineTuning> engineTuningFrom(const Settings& settings);

struct EngineReading {
  int editorDpi = -1;
  int imageDpi = -1;
  int areaCount = 0;
  int status = 0;
  std::string result;
  std::string reliability;
  std::string markKinds;
  std::string markedCounts;
  int rotated = 0;
  int skew = -1;
  bool distortedPrint = false;  // read with the engine's three-mark mapping
  int offsetX = 0;
  int offsetY = 0;
  std::vector<std::string> multiQuestions;  // 0-based question numbers as text
  std::vector<std::string> dotLists;        // one per multi-answer question
};

// A sheet whose third registration mark lies more than half an oval height from where the
// rigid mapping puts it was printed scaled or distorted; the engine then reads it with the
// mapping through all three marks, and the same rule tells the table to show it.
bool isDistortedPrint(int skew, int ovalHalfHeight);

// Half the layout's OVALMARK_HEIGHT, read as the engine reads it (default 66).
int ovalHalfHeightOf(const std::string& layoutFile);

// Calls 1 to 9: layout, thresholds, editor and image resolution, image name, area count.
// beforeImageDpi runs between the thresholds and the image resolution, where the run shows its
// progress and lets window events through.
void readImageStart(ReadingEngine& engine, const std::string& layoutFile, const std::string& image,
                    const EngineTuning& tuning, EngineReading& reading,
                    const std::function<void()>& beforeImageDpi = {});

// Calls 10 to 16 and, after a successful run, the result and every diagnostic.
// cutOutPrefix empty = no cut-outs; debugImage empty = no debug run.
void readImageFinish(ReadingEngine& engine, const EngineTuning& tuning,
                     const std::string& cutOutPrefix, const std::string& debugImage,
                     EngineReading& reading);

}  // namespace omr::reader
