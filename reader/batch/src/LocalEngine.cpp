/*
 * Implements ReadingEngine on an in-process EngineSession by forwarding each call. The session
 * works on the state object held beside it.
 */
#include "omr/reader/LocalEngine.h"

#include "EngineSession.h"

namespace omr::reader {
namespace {

class LocalEngine final : public ReadingEngine {
 public:
  void putIniFilename(const std::string& file) override { m_session.setLayoutFile(file); }
  void putImageFilename(const std::string& file) override { m_session.setImageFile(file); }
  int run() override { return m_session.run(); }
  std::pair<std::string, std::string> result() override {
    return {m_session.resultText(), m_session.reliabilityText()};
  }
  OptionAnswer option(const std::string& action, std::int32_t value, const std::string& text) override {
    const engine::OptionReply reply = m_session.option(action, value, text);
    OptionAnswer answer;
    // Parts missing from the reply leave the OptionAnswer's defaults in place.
    if (reply.retValue) answer.retValue = *reply.retValue;
    if (reply.retValueText) answer.retText = *reply.retValueText;
    if (reply.ret) answer.ret = *reply.ret;
    return answer;
  }

 private:
  engine::EngineState m_state;
  // m_state is declared first, so it is constructed before the session that holds it and destroyed
  // after it.
  engine::EngineSession m_session{m_state};
};

}  // namespace

std::unique_ptr<ReadingEngine> createLocalEngine() { return std::make_unique<LocalEngine>(); }

}  // namespace omr::reader
