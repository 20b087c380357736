#pragma once
// The recognition engine's component interface, as clients bind to it. Create the engine with
// omr::com::createInstanceByProgId(kTavrinProgId, IID_ITavrin, ...). Every method returns S_OK;
// the outcome travels in the last parameter. Strings handed back are owned by the caller.
// A null BSTR reads as the empty string everywhere.

#include <cstdint>

#include "omr/platform/Com.h"

namespace omr::engine {

using LONG = std::int32_t;
using com::BSTR;
using com::HRESULT;

inline constexpr const char* kTavrinProgId = "TavrinCom.Tavrin.1";
inline constexpr const char* kTavrinVersionIndependentProgId = "TavrinCom.Tavrin";
inline const com::GUID LIBID_TAVRINCOMLib =
    com::guidFromString("{019FDDA1-52E5-4CAB-A9B7-7FDAC2C29479}");
inline const com::GUID CLSID_Tavrin = com::guidFromString("{654636D5-7F01-4C28-A502-BF6D8425352D}");
inline const com::GUID IID_ITavrin = com::guidFromString("{ED73A4FC-CA1A-4BCE-ADBD-7C4565D0B781}");

// Run outcomes.
inline constexpr LONG kRunOk = 0;
inline constexpr LONG kRunImageNotLoadable = -2;
inline constexpr LONG kRunMarksNotFound = -3;

struct ITavrin : com::IUnknown {
  // id 1: stores the image file name; does not open the file. retval = 0.
  virtual HRESULT put_ImageFilename(BSTR filename, LONG* retval) = 0;
  // id 2: stores the layout file name and loads the layout at once. retval = 0.
  virtual HRESULT put_IniFilename(BSTR filename, LONG* retval) = 0;
  // id 3: reads the stored image against the loaded layout: 0, -2 or -3.
  virtual HRESULT Run(LONG* retval) = 0;
  // id 4: window and message for the completion notification; retval is not written.
  virtual HRESULT put_Notify(LONG hWnd, LONG Msg, LONG* retval) = 0;
  // id 5: the result and reliability texts of the last run. retval = 0.
  virtual HRESULT get_Result(BSTR* ResultStr, BSTR* ReliabilityStr, LONG* retval) = 0;
  // id 6: one option or diagnostic, selected by its action name.
  virtual HRESULT put_Options(BSTR Action, LONG Value, BSTR ValueStr, LONG* RetValue,
                              BSTR* RetValueStr, LONG* ret) = 0;

 protected:
  ~ITavrin() = default;
};

}  // namespace omr::engine
