// Class registration in the registry store and creation of registered classes.

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "omr/platform/Com.h"
#include "omr/platform/DataFolder.h"
#include "omr/platform/Registry.h"

namespace omr::com {
namespace {

using platform::Hive;
using platform::RegistryStore;

// Each thread keeps its own message, set by fail and never cleared on success, so it describes
// that thread's most recent failed lookup or creation.
thread_local std::string t_lastActivationError;

// Stores the message for lastActivationError and hands back `hr` unchanged, so a caller can report
// and return in one statement.
HRESULT fail(HRESULT hr, std::string message) {
  t_lastActivationError = std::move(message);
  return hr;
}

// For example, a class GUID becomes "CLSID\\{...}" with the uppercase braced text that formatGuid
// produces.
std::string clsidKey(const GUID& clsid) { return "CLSID\\" + formatGuid(clsid); }

// A class value as the lookup sees it: the user's store first, then the system-wide one (as a
// machine-wide hive would be read). A relative library path in the system-wide store is relative to
// that store's folder, so an installed tree can move to any prefix.
std::optional<std::string> classValue(const std::string& keyPath) {
  // A value found in the user's store is returned as written; only system-wide paths are made
  // absolute below.
  if (auto value = RegistryStore().read(Hive::ClassesRoot, keyPath, "")) return value;
  const std::filesystem::path systemFile = platform::systemRegistryFile();
  auto value = RegistryStore(systemFile).read(Hive::ClassesRoot, keyPath, "");
  // Only InprocServer32 values are treated as library paths. For a store at
  // /opt/x/share/omr/registry, "../lib/a.so" becomes /opt/x/share/lib/a.so.
  if (value && keyPath.ends_with("\\InprocServer32") && std::filesystem::path(*value).is_relative()) {
    return (systemFile.parent_path() / *value).lexically_normal().string();
  }
  return value;
}

// Libraries opened by CoCreateInstance stay loaded for the life of the process, like a client
// that never asks to free unused libraries: objects and factories may outlive any one call.
void* openLibrary(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, void*> opened;
  const std::lock_guard lock(mutex);
  // The same path string returns the cached handle without another dlopen. A failed open is not
  // cached, so a later call tries again.
  if (auto it = opened.find(path); it != opened.end()) return it->second;
  // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here and not at a
  // later call. RTLD_LOCAL keeps the library's symbols out of global lookup.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle) opened.emplace(path, handle);
  return handle;
}

}  // namespace

// Returns a copy of the calling thread's message.
std::string lastActivationError() { return t_lastActivationError; }

std::string modulePathOf(const void* addressInModule) {
  Dl_info info{};
  // dladdr returns 0 when the address lies in no loaded object; that case and a missing file name
  // give an empty string.
  if (dladdr(addressInModule, &info) == 0 || !info.dli_fname) return {};
  return info.dli_fname;
}

HRESULT registerClass(const ClassRegistration& r) {
  RegistryStore store;
  const std::string key = clsidKey(r.clsid);
  const std::string clsidText = formatGuid(r.clsid);
  // Each pair is a key path and its default (unnamed) value. The ProgID keys point back to the
  // CLSID text that CLSIDFromProgID reads, and InprocServer32 names the library that
  // CoCreateInstance loads.
  const std::pair<std::string, std::string> defaults[] = {
      {r.progId, r.description},
      {r.progId + "\\CLSID", clsidText},
      {r.versionIndependentProgId, r.description},
      {r.versionIndependentProgId + "\\CLSID", clsidText},
      {key, r.description},
      {key + "\\ProgID", r.progId},
      {key + "\\VersionIndependentProgID", r.versionIndependentProgId},
      {key + "\\InprocServer32", r.modulePath},
  };
  for (const auto& [path, value] : defaults) {
    if (!store.write(Hive::ClassesRoot, path, "", value)) return SELFREG_E_CLASS;
  }
  // ThreadingModel is a named value beside the default value of InprocServer32.
  if (!store.write(Hive::ClassesRoot, key + "\\InprocServer32", "ThreadingModel",
                   r.threadingModel)) {
    return SELFREG_E_CLASS;
  }
  if (r.typeLibrary) {
    const std::string libKey = "TypeLib\\" + formatGuid(*r.typeLibrary);
    // The class's TypeLib default holds the library GUID, and the version key under TypeLib\{guid}
    // holds the description.
    if (!store.write(Hive::ClassesRoot, key + "\\TypeLib", "", formatGuid(*r.typeLibrary)) ||
        !store.write(Hive::ClassesRoot, libKey + "\\" + r.typeLibraryVersion, "",
                     r.typeLibraryDescription)) {
      return SELFREG_E_CLASS;
    }
  }
  return S_OK;
}

HRESULT unregisterClass(const ClassRegistration& r) {
  RegistryStore store;
  // Each deletion runs even after an earlier one fails, because `&& ok` comes after the call. The
  // result is a failure if any of them failed.
  bool ok = store.deleteKey(Hive::ClassesRoot, clsidKey(r.clsid)).ok();
  ok = store.deleteKey(Hive::ClassesRoot, r.progId).ok() && ok;
  ok = store.deleteKey(Hive::ClassesRoot, r.versionIndependentProgId).ok() && ok;
  if (r.typeLibrary) {
    ok = store.deleteKey(Hive::ClassesRoot, "TypeLib\\" + formatGuid(*r.typeLibrary)).ok() && ok;
  }
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT CLSIDFromProgID(std::string_view progId, GUID* clsid) {
  if (!clsid) return E_POINTER;
  // Goes through classValue, so a ProgID in the user's store shadows the system-wide one.
  const auto text = classValue(std::string(progId) + "\\CLSID");
  if (!text) {
    return fail(CO_E_CLASSSTRING, "ProgID " + std::string(progId) + " is not registered");
  }
  const auto parsed = parseGuid(*text);
  // parseGuid accepts only the braced 38-character form.
  if (!parsed) return fail(CO_E_CLASSSTRING, "ProgID " + std::string(progId) + " has a bad CLSID");
  *clsid = *parsed;
  return S_OK;
}

HRESULT CoCreateInstance(const GUID& clsid, const GUID& iid, void** object) {
  // Cleared first so that every failure below leaves the caller's pointer null.
  if (!object) return E_POINTER;
  *object = nullptr;
  const auto path = classValue(clsidKey(clsid) + "\\InprocServer32");
  // An empty library path counts as not registered.
  if (!path || path->empty()) {
    return fail(REGDB_E_CLASSNOTREG, "class " + formatGuid(clsid) + " is not registered");
  }
  void* library = openLibrary(*path);
  // dlerror describes the failure of the dlopen just made inside openLibrary.
  if (!library) return fail(CO_E_DLLNOTFOUND, "cannot load " + *path + ": " + dlerror());
  auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(library, "DllGetClassObject"));
  if (!getClassObject) return fail(CO_E_DLLNOTFOUND, *path + " has no DllGetClassObject");

  ComPtr<IClassFactory> factory;
  // The factory comes first, then the instance, with no outer object for aggregation.
  HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.outVoid());
  if (!succeeded(hr)) return fail(hr, *path + " does not serve " + formatGuid(clsid));
  hr = factory->CreateInstance(nullptr, iid, object);
  if (!succeeded(hr)) return fail(hr, "the class factory of " + formatGuid(clsid) + " failed");
  return S_OK;
}

HRESULT createInstanceByProgId(std::string_view progId, const GUID& iid, void** object) {
  GUID clsid;
  const HRESULT hr = CLSIDFromProgID(progId, &clsid);
  if (!succeeded(hr)) {
    // Cleared here because CoCreateInstance, which would clear it, is not reached.
    if (object) *object = nullptr;
    return hr;
  }
  return CoCreateInstance(clsid, iid, object);
}

}  // namespace omr::com
