#pragma once
// What one engine object does, in plain C++: its own image and layout names and rotated flag,
// over an engine state that may be shared (the component's process-wide state) or private (one
// per worker when several sheets are read at once).

#include <cstdint>
#include <functional>
#include <string>

#include "EngineState.h"
#include "Options.h"

namespace omr::engine {

class EngineSession {
 public:
  explicit EngineSession(EngineState& state) : m_state(state) {}

  void setImageFile(std::string file) { m_imageFile = std::move(file); }
  // Stores the name and loads the layout at once.
  void setLayoutFile(std::string file);
  // Reads the image (0, -2 or -3). After a success `completed` is called (the component sends
  // its completion message there), then the engine-owned layout keys are written back.
  int run(const std::function<void()>& completed = {});
  std::string resultText() const;
  std::string reliabilityText() const;
  OptionReply option(std::string action, std::int32_t value, std::string valueText);

  const EngineState& state() const { return m_state; }

 private:
  EngineState& m_state;
  std::string m_imageFile;
  std::string m_layoutFile;
  int m_rotatedFlag = 0;
};

}  // namespace omr::engine
