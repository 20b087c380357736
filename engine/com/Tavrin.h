#pragma once
// The engine's component class: a thin shell over the engine core that converts strings at
// the boundary, keeps the per-object state and never lets an exception out.

#include <atomic>

#include "../core/EngineSession.h"
#include "omr/engine/ITavrin.h"

namespace omr::engine {

class Tavrin final : public ITavrin {
 public:
  explicit Tavrin(EngineState& sharedState);
  Tavrin(const Tavrin&) = delete;
  Tavrin& operator=(const Tavrin&) = delete;

  HRESULT QueryInterface(const com::GUID& iid, void** object) override;
  com::ULONG AddRef() override;
  com::ULONG Release() override;

  HRESULT put_ImageFilename(BSTR filename, LONG* retval) override;
  HRESULT put_IniFilename(BSTR filename, LONG* retval) override;
  HRESULT Run(LONG* retval) override;
  HRESULT put_Notify(LONG hWnd, LONG Msg, LONG* retval) override;
  HRESULT get_Result(BSTR* ResultStr, BSTR* ReliabilityStr, LONG* retval) override;
  HRESULT put_Options(BSTR Action, LONG Value, BSTR ValueStr, LONG* RetValue, BSTR* RetValueStr,
                      LONG* ret) override;

 private:
  ~Tavrin();

  std::atomic<com::ULONG> m_references{1};
  EngineSession m_session;  // over the process-wide state shared by every object
  std::uint32_t m_notifyMessage = 0;
  LONG m_notifyWindow = 0;
};

}  // namespace omr::engine
