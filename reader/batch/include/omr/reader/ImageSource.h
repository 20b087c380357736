#pragma once
// Where the batch run gets each image's engine reading from: one engine, image after image, or
// several engines reading ahead in parallel. Either way the run sees the same readings, in
// order, and makes the same prompts at the same points.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "omr/platform/Result.h"
#include "omr/reader/ImageReading.h"

namespace omr::reader {

// What to read for input file R (1-based): all of it decided before the engine is called.
struct ImageJob {
  int index = 0;
  std::string layoutFile;
  std::string image;
  std::string outputStem;  // what its cut-outs are named after
  platform::Result<EngineTuning> tuning = EngineTuning{};
  std::string debugImage;  // empty = no debug run
  int ovalHalfHeight = 0;  // the layout's, to tell a scaled or distorted print by its skew
};

// Points where the run takes part while an image is read.
struct ImageCallbacks {
  std::function<void()> beforeImageDpi;                // progress, window events
  std::function<void(const EngineReading&)> resolutionsKnown;  // editor and image DPI are in
  std::function<std::string(int areaCount)> cutOutPrefix;  // "" = no cut-outs for this image
};

class ImageSource {
 public:
  virtual ~ImageSource() = default;
  // Called once before the first image with every job of the run.
  virtual void beginRun(const std::vector<ImageJob>& jobs) { (void)jobs; }
  virtual EngineReading read(const ImageJob& job, const ImageCallbacks& callbacks) = 0;
};

// Reads each image when asked, with the given engine.
std::unique_ptr<ImageSource> sequentialImageSource(ReadingEngine& engine);

// Reads ahead with `workers` engines made by makeEngine, each image's cut-outs (when its layout
// has image areas) going to `cutOutFolder`; readings are handed out in order.
std::unique_ptr<ImageSource> parallelImageSource(
    int workers, std::function<std::unique_ptr<ReadingEngine>()> makeEngine, std::string cutOutFolder);

}  // namespace omr::reader
