/*
 * Adapts a COM recognition component to the ReadingEngine interface. Each method turns its strings
 * into Bstr values, forwards them to the matching method of the held interface pointer, and turns
 * any returned BSTRs back into UTF-8. createComponentEngine activates the component by its ProgId
 * and wraps the pointer. If activation fails, it returns an error naming the ProgId and the
 * activation error instead.
 */
#include "omr/engine/ITavrin.h"
#include "omr/platform/Com.h"
#include "omr/reader/ReadingEngine.h"

namespace omr::reader {
namespace {

using com::Bstr;
using engine::LONG;

class ComponentEngine final : public ReadingEngine {
 public:
  explicit ComponentEngine(com::ComPtr<engine::ITavrin> engine) : m_engine(std::move(engine)) {}

  void putIniFilename(const std::string& file) override {
    LONG status = 0;
    m_engine->put_IniFilename(Bstr(file).get(), &status);
  }
  void putImageFilename(const std::string& file) override {
    LONG status = 0;
    m_engine->put_ImageFilename(Bstr(file).get(), &status);
  }
  // The status starts at 0, so the method returns 0 unless the component writes another value
  // through the pointer.
  int run() override {
    LONG status = 0;
    m_engine->Run(&status);
    return status;
  }
  std::pair<std::string, std::string> result() override {
    Bstr result;
    Bstr reliability;
    LONG status = 0;
    // Both texts come back through out parameters and are converted to UTF-8 only after the call
    // returns.
    m_engine->get_Result(result.out(), reliability.out(), &status);
    return {result.utf8(), reliability.utf8()};
  }
  OptionAnswer option(const std::string& action, std::int32_t value, const std::string& text) override {
    OptionAnswer answer;
    Bstr retText;
    // The numeric reply and the return code are written straight into the answer's fields. The
    // text reply goes into a Bstr and is converted to UTF-8 afterwards.
    m_engine->put_Options(Bstr(action).get(), value, Bstr(text).get(), &answer.retValue,
                          retText.out(), &answer.ret);
    answer.retText = retText.utf8();
    return answer;
  }

 private:
  com::ComPtr<engine::ITavrin> m_engine;
};

}  // namespace

platform::Result<std::unique_ptr<ReadingEngine>> createComponentEngine() {
  com::ComPtr<engine::ITavrin> engine;
  const com::HRESULT hr =
      com::createInstanceByProgId(engine::kTavrinProgId, engine::IID_ITavrin, engine.outVoid());
  if (!com::succeeded(hr)) {
    return platform::Error{std::string("cannot create the recognition engine ") +
                           engine::kTavrinProgId + ": " + com::lastActivationError()};
  }
  return std::unique_ptr<ReadingEngine>(std::make_unique<ComponentEngine>(std::move(engine)));
}

}  // namespace omr::reader
