// regsvr [-u] [--system] LIBRARY: calls the library's DllRegisterServer (or, with -u,
// DllUnregisterServer), the way an installer registers a component. With --system the classes go
// into the system-wide store of this program's data folder, their library paths written relative
// to it, so that the installed tree can be moved to any prefix.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "omr/platform/Com.h"
#include "omr/platform/DataFolder.h"
#include "omr/platform/Registry.h"

namespace {

namespace fs = std::filesystem;
using omr::platform::Hive;

constexpr const char* kUsage = "usage: regsvr [-u] [--system] LIBRARY\n";

// Library paths of the store's classes, relative to the store's folder.
bool makeLibraryPathsRelative(const fs::path& storeFile) {
  omr::platform::RegistryStore store(storeFile);
  for (const std::string& clsid : store.subkeyNames(Hive::ClassesRoot, "CLSID")) {
    const std::string key = "CLSID\\" + clsid + "\\InprocServer32";
    const auto path = store.read(Hive::ClassesRoot, key, "");
    if (!path || fs::path(*path).is_relative()) continue;
    const fs::path relative = fs::path(*path).lexically_relative(storeFile.parent_path());
    if (!store.write(Hive::ClassesRoot, key, "", relative.string())) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  bool system = false;
  const char* library = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0) {
      unregister = true;
    } else if (std::strcmp(argv[i], "--system") == 0) {
      system = true;
    } else if (!library && argv[i][0] != '-') {
      library = argv[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (!library) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const fs::path systemStore = omr::platform::systemRegistryFile();
  if (system) {
    std::error_code ec;
    fs::create_directories(systemStore.parent_path(), ec);
    setenv("OMR_REGISTRY_FILE", systemStore.c_str(), 1);  // the store every registration writes to
  }
  std::error_code ec;
  const std::string path = fs::absolute(library, ec).lexically_normal().string();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "regsvr: cannot load %s: %s\n", path.c_str(), dlerror());
    return 1;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto call = reinterpret_cast<omr::com::DllRegisterServerFn>(dlsym(handle, entry));
  if (!call) {
    std::fprintf(stderr, "regsvr: %s has no %s\n", path.c_str(), entry);
    return 1;
  }
  const omr::com::HRESULT hr = call();
  if (!omr::com::succeeded(hr)) {
    std::fprintf(stderr, "regsvr: %s failed with 0x%08X\n", entry, static_cast<unsigned>(hr));
    return 1;
  }
  if (system && !unregister && !makeLibraryPathsRelative(systemStore)) {
    std::fprintf(stderr, "regsvr: cannot write %s\n", systemStore.c_str());
    return 1;
  }
  std::printf("regsvr: %s succeeded for %s%s\n", entry, path.c_str(), system ? " (system-wide)" : "");
  return 0;
}
