#pragma once
// What the source manager needs of a scanner behind it. The manager owns the protocol (states,
// capabilities, events, transfers); a data source only opens a device, scans with the settings
// it is given and yields pages one at a time.

#include <memory>
#include <string>
#include <vector>

#include "Page.h"
#include "omr/platform/Result.h"

namespace omr::twain {

// What a source can do, for the capabilities it answers.
struct SourceAbilities {
  bool hasFeeder = false;
  std::vector<TW_UINT16> pixelTypes{TWPT_RGB};  // the first is the default
  double minDpi = 0;                            // 0 and 0: the resolution is not settable
  double maxDpi = 0;
  double defaultDpi = 0;
};

// The settings a batch is scanned with, as the capabilities left them.
struct ScanSettings {
  TW_UINT16 pixelType = TWPT_RGB;
  double dpi = 0;
  bool feederEnabled = false;
  bool autofeed = false;
};

// The result of asking for the next page of a batch.
struct PageOutcome {
  enum class Kind { Page, End, Failed } kind = Kind::End;
  Page page;
  std::string error;  // for Failed
};

class DataSource {
 public:
  virtual ~DataSource() = default;

  virtual platform::Status open() = 0;
  virtual void close() = 0;
  virtual SourceAbilities abilities() const = 0;

  // A batch: startBatch, then nextPage until End; on the source's worker thread. With the feeder
  // enabled and automatic feeding a batch is every sheet in the feeder, otherwise one page.
  virtual platform::Status startBatch(const ScanSettings& settings) = 0;
  virtual PageOutcome nextPage() = 0;
  // Stops a batch from another thread: the page being read fails, the next call gives End.
  virtual void cancel() = 0;
};

}  // namespace omr::twain
