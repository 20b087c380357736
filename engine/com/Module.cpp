// The component library's entry points: class factory, unload check and self-registration.

#include <new>

#include "../core/EngineState.h"
#include "Tavrin.h"

#define TAVRIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace omr::engine {
namespace {

// The engine state is process-wide: every object of this library reads and changes the same
// layout, options and results.
EngineState& processState() {
  // Constructed on the first call, using the language's thread-safe initialisation of local
  // statics, and kept until the process ends. Every object the factory creates gets this same
  // reference.
  static EngineState state;
  return state;
}

class TavrinFactory final : public com::IClassFactory {
 public:
  HRESULT QueryInterface(const com::GUID& iid, void** object) override {
    if (!object) return com::E_POINTER;
    if (iid == com::IID_IUnknown || iid == com::IID_IClassFactory) {
      *object = static_cast<com::IClassFactory*>(this);
      AddRef();
      return com::S_OK;
    }
    *object = nullptr;
    return com::E_NOINTERFACE;
  }
  // The factory is a static object; its references only keep the module loaded.
  com::ULONG AddRef() override {
    // Each factory reference holds a module lock, so DllCanUnloadNow answers S_FALSE while a
    // client holds the factory.
    com::ModuleLock::add();
    // The returned counts are fixed values, not a real count; the factory is a global and is never
    // deleted.
    return 2;
  }
  com::ULONG Release() override {
    com::ModuleLock::remove();
    return 1;
  }
  HRESULT CreateInstance(com::IUnknown* outer, const com::GUID& iid, void** object) override {
    if (!object) return com::E_POINTER;
    *object = nullptr;
    if (outer) return com::CLASS_E_NOAGGREGATION;
    auto* tavrin = new (std::nothrow) Tavrin(processState());
    if (!tavrin) return com::E_OUTOFMEMORY;
    // The new object starts with one reference. A successful QueryInterface makes it two, and the
    // Release below drops the creation reference, which leaves one for the caller. For an unknown
    // iid the Release takes the count to zero and deletes the object.
    const HRESULT hr = tavrin->QueryInterface(iid, object);
    tavrin->Release();
    return hr;
  }
  HRESULT LockServer(bool lock) override {
    // Takes or drops the same module lock that live objects and factory references hold.
    lock ? com::ModuleLock::add() : com::ModuleLock::remove();
    return com::S_OK;
  }
};

TavrinFactory g_factory;

com::ClassRegistration tavrinRegistration() {
  com::ClassRegistration r;
  r.clsid = CLSID_Tavrin;
  r.description = "Tavrin Class";
  r.progId = kTavrinProgId;
  r.versionIndependentProgId = kTavrinVersionIndependentProgId;
  r.threadingModel = "Both";
  // The address of a function inside this library identifies the loaded module whose path is
  // registered.
  r.modulePath = com::modulePathOf(reinterpret_cast<const void*>(&tavrinRegistration));
  r.typeLibrary = LIBID_TAVRINCOMLib;
  r.typeLibraryVersion = "2.6";
  r.typeLibraryDescription = "TavrinCom 2.6";
  return r;
}

}  // namespace
}  // namespace omr::engine

using namespace omr;

TAVRIN_EXPORT com::HRESULT DllGetClassObject(const com::GUID& clsid, const com::GUID& iid,
                                             void** object) {
  if (!object) return com::E_POINTER;
  *object = nullptr;
  if (!(clsid == engine::CLSID_Tavrin)) return com::CLASS_E_CLASSNOTAVAILABLE;
  return engine::g_factory.QueryInterface(iid, object);
}

TAVRIN_EXPORT com::HRESULT DllCanUnloadNow() {
  return com::ModuleLock::idle() ? com::S_OK : com::S_FALSE;
}

TAVRIN_EXPORT com::HRESULT DllRegisterServer() {
  // Registration errors that surface as exceptions become SELFREG_E_CLASS, so none crosses the
  // exported C entry point.
  try {
    return com::registerClass(engine::tavrinRegistration());
  } catch (...) {
    return com::SELFREG_E_CLASS;
  }
}

TAVRIN_EXPORT com::HRESULT DllUnregisterServer() {
  try {
    return com::unregisterClass(engine::tavrinRegistration());
  } catch (...) {
    return com::SELFREG_E_CLASS;
  }
}
