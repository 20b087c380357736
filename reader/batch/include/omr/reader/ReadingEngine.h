#pragma once
// The recognition engine as the batch run calls it: the six methods with UTF-8 strings. One
// implementation talks to the engine component created by its ProgID (the program's normal
// way); another drives an engine session in this process with a private state, so that several
// workers can read at once.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "omr/platform/Result.h"

namespace omr::reader {

struct OptionAnswer {
  std::int32_t retValue = -1;
  std::string retText;
  std::int32_t ret = 0;
};

class ReadingEngine {
 public:
  virtual ~ReadingEngine() = default;
  virtual void putIniFilename(const std::string& file) = 0;
  virtual void putImageFilename(const std::string& file) = 0;
  virtual int run() = 0;
  // Result text and reliability text of the last run.
  virtual std::pair<std::string, std::string> result() = 0;
  // The caller's values come back where the action writes nothing: retValue -1, "" and 0.
  virtual OptionAnswer option(const std::string& action, std::int32_t value,
                              const std::string& text = {}) = 0;
};

// The engine component "TavrinCom.Tavrin.1", created through the component layer.
platform::Result<std::unique_ptr<ReadingEngine>> createComponentEngine();

}  // namespace omr::reader
