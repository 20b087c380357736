#include "Tavrin.h"

#include <exception>

#include "../core/EngineState.h"
#include "../core/Options.h"
#include "../core/ResultText.h"
#include "../core/Run.h"
#include "../core/WriteBack.h"
#include "omr/platform/WindowMessages.h"

namespace omr::engine {
namespace {

// Nothing may leave a component method as an exception: a failure inside is reported the way
// the method reports its outcome, and the HRESULT stays S_OK.
template <class Body>
HRESULT guarded(Body&& body) {
  try {
    body();
  } catch (const std::exception&) {
  } catch (...) {
  }
  return com::S_OK;
}

void setOut(LONG* out, LONG value) {
  if (out) *out = value;
}

}  // namespace

Tavrin::Tavrin(EngineState& sharedState) : m_state(sharedState) { com::ModuleLock::add(); }

Tavrin::~Tavrin() { com::ModuleLock::remove(); }

HRESULT Tavrin::QueryInterface(const com::GUID& iid, void** object) {
  if (!object) return com::E_POINTER;
  if (iid == com::IID_IUnknown || iid == IID_ITavrin) {
    *object = static_cast<ITavrin*>(this);
    AddRef();
    return com::S_OK;
  }
  *object = nullptr;
  return com::E_NOINTERFACE;
}

com::ULONG Tavrin::AddRef() { return ++m_references; }

com::ULONG Tavrin::Release() {
  const com::ULONG remaining = --m_references;
  if (remaining == 0) delete this;
  return remaining;
}

HRESULT Tavrin::put_ImageFilename(BSTR filename, LONG* retval) {
  return guarded([&] {
    m_imageFile = com::bstrToUtf8(filename);
    setOut(retval, 0);
  });
}

HRESULT Tavrin::put_IniFilename(BSTR filename, LONG* retval) {
  return guarded([&] {
    m_layoutFile = com::bstrToUtf8(filename);
    loadLayoutInto(m_state, m_layoutFile);
    setOut(retval, 0);
  });
}

HRESULT Tavrin::Run(LONG* retval) {
  setOut(retval, kRunImageNotLoadable);
  return guarded([&] {
    const int status = runSheet(m_state, m_imageFile, m_rotatedFlag);
    if (status == kRunOk) {
      if (m_notifyWindow != 0 && m_notifyMessage != 0) {
        platform::SendMessage(m_notifyWindow, m_notifyMessage,
                              static_cast<std::uintptr_t>(m_state.layout.questionCount),
                              m_state.layout.choiceCount);
      }
      // An unwritable layout file does not make the reading fail.
      (void)writeBackLayout(m_layoutFile, m_state);
    }
    setOut(retval, status);
  });
}

HRESULT Tavrin::put_Notify(LONG hWnd, LONG Msg, LONG* /*retval*/) {
  m_notifyWindow = hWnd;
  m_notifyMessage = static_cast<std::uint32_t>(Msg);
  return com::S_OK;
}

HRESULT Tavrin::get_Result(BSTR* ResultStr, BSTR* ReliabilityStr, LONG* retval) {
  return guarded([&] {
    if (ResultStr) *ResultStr = com::allocBstrFromUtf8(resultText(m_state.results));
    if (ReliabilityStr) *ReliabilityStr = com::allocBstrFromUtf8(reliabilityText(m_state.results));
    setOut(retval, 0);
  });
}

HRESULT Tavrin::put_Options(BSTR Action, LONG Value, BSTR ValueStr, LONG* RetValue,
                            BSTR* RetValueStr, LONG* ret) {
  return guarded([&] {
    OptionRequest request{com::bstrToUtf8(Action), Value, com::bstrToUtf8(ValueStr), m_rotatedFlag};
    const OptionReply reply = applyOption(m_state, request);
    if (reply.retValue) setOut(RetValue, *reply.retValue);
    if (reply.retValueText && RetValueStr) *RetValueStr = com::allocBstrFromUtf8(*reply.retValueText);
    if (reply.ret) setOut(ret, *reply.ret);
  });
}

}  // namespace omr::engine
