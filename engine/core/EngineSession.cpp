/*
 * Forwards one engine object's calls to the engine core over the shared or private state. Setting
 * the layout name loads it at once, and a run reads the stored image name with the object's
 * rotated flag.
 */
#include "EngineSession.h"

#include "ResultText.h"
#include "Run.h"
#include "WriteBack.h"

namespace omr::engine {

void EngineSession::setLayoutFile(std::string file) {
  m_layoutFile = std::move(file);
  loadLayoutInto(m_state, m_layoutFile);
}

int EngineSession::run(const std::function<void()>& completed) {
  const int status = runSheet(m_state, m_imageFile, m_rotatedFlag);
  if (status != 0) return status;
  // The callback and the write-back happen only on status 0; a failed read returns above and never
  // touches the layout file.
  if (completed) completed();
  // An unwritable layout file does not make the reading fail.
  (void)writeBackLayout(m_layoutFile, m_state);
  return status;
}

std::string EngineSession::resultText() const { return engine::resultText(m_state.results); }

std::string EngineSession::reliabilityText() const {
  return engine::reliabilityText(m_state.results);
}

OptionReply EngineSession::option(std::string action, std::int32_t value, std::string valueText) {
  return applyOption(m_state, OptionRequest{std::move(action), value, std::move(valueText), m_rotatedFlag});
}

}  // namespace omr::engine
