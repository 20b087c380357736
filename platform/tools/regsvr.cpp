// regsvr [-u] LIBRARY: calls the library's DllRegisterServer (or, with -u, DllUnregisterServer),
// the way an installer registers a component.

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "omr/platform/Com.h"

int main(int argc, char** argv) {
  const bool unregister = argc == 3 && std::strcmp(argv[1], "-u") == 0;
  if (argc != 2 && !unregister) {
    std::fprintf(stderr, "usage: regsvr [-u] LIBRARY\n");
    return 2;
  }
  std::error_code ec;
  const std::string path = std::filesystem::absolute(argv[argc - 1], ec).string();
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "regsvr: cannot load %s: %s\n", path.c_str(), dlerror());
    return 1;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto call = reinterpret_cast<omr::com::DllRegisterServerFn>(dlsym(library, entry));
  if (!call) {
    std::fprintf(stderr, "regsvr: %s has no %s\n", path.c_str(), entry);
    return 1;
  }
  const omr::com::HRESULT hr = call();
  if (!omr::com::succeeded(hr)) {
    std::fprintf(stderr, "regsvr: %s failed with 0x%08X\n", entry, static_cast<unsigned>(hr));
    return 1;
  }
  std::printf("regsvr: %s succeeded for %s\n", entry, path.c_str());
  return 0;
}
