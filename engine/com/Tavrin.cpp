/*
 * Implements the component object clients call. Each method converts its BSTR arguments to UTF-8
 * and forwards them to an EngineSession over the process-wide state. It then writes outcomes
 * through out-pointers that may be null. All work runs inside guarded, so outcomes reach the
 * caller only through those out values. Each object holds a module lock for its whole lifetime,
 * and it deletes itself when its atomic reference count reaches zero.
 */
#include "Tavrin.h"

#include <exception>

#include "../core/EngineSession.h"
#include "omr/platform/WindowMessages.h"

namespace omr::engine {
namespace {

// Nothing may leave a component method as an exception: a failure inside is reported the way
// the method reports its outcome, and the HRESULT stays S_OK.
template <class Body>
HRESULT guarded(Body&& body) {
  // Both handlers swallow the exception. Any out value written before the throw is what the caller
  // sees.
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

// The lock taken here is held until destruction, so DllCanUnloadNow answers S_FALSE while any
// object lives.
Tavrin::Tavrin(EngineState& sharedState) : m_session(sharedState) { com::ModuleLock::add(); }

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
  // The atomic decrement returns the new value, so only one releasing thread can see zero and
  // delete.
  const com::ULONG remaining = --m_references;
  if (remaining == 0) delete this;
  return remaining;
}

HRESULT Tavrin::put_ImageFilename(BSTR filename, LONG* retval) {
  return guarded([&] {
    m_session.setImageFile(com::bstrToUtf8(filename));
    setOut(retval, 0);
  });
}

HRESULT Tavrin::put_IniFilename(BSTR filename, LONG* retval) {
  return guarded([&] {
    m_session.setLayoutFile(com::bstrToUtf8(filename));
    setOut(retval, 0);
  });
}

HRESULT Tavrin::Run(LONG* retval) {
  // This status is set before the body runs, so it stays in retval if run throws.
  setOut(retval, kRunImageNotLoadable);
  return guarded([&] {
    const int status = m_session.run([&] {
      // The callback sends nothing unless put_Notify set both a nonzero window and a nonzero
      // message.
      if (m_notifyWindow == 0 || m_notifyMessage == 0) return;
      const Layout& layout = m_session.state().layout;
      // The message carries the layout's question count as its first parameter and the choice
      // count as its second.
      platform::SendMessage(m_notifyWindow, m_notifyMessage,
                            static_cast<std::uintptr_t>(layout.questionCount), layout.choiceCount);
    });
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
    if (ResultStr) *ResultStr = com::allocBstrFromUtf8(m_session.resultText());
    if (ReliabilityStr) *ReliabilityStr = com::allocBstrFromUtf8(m_session.reliabilityText());
    setOut(retval, 0);
  });
}

HRESULT Tavrin::put_Options(BSTR Action, LONG Value, BSTR ValueStr, LONG* RetValue,
                            BSTR* RetValueStr, LONG* ret) {
  return guarded([&] {
    const OptionReply reply = m_session.option(com::bstrToUtf8(Action), Value, com::bstrToUtf8(ValueStr));
    // The session's reply fills only some fields, and only those out values are written; the rest
    // keep what the caller passed.
    if (reply.retValue) setOut(RetValue, *reply.retValue);
    if (reply.retValueText && RetValueStr) *RetValueStr = com::allocBstrFromUtf8(*reply.retValueText);
    if (reply.ret) setOut(ret, *reply.ret);
  });
}

}  // namespace omr::engine
