/*
 * Connects the manager to the Qt window library in the same folder as this library. The library is
 * opened once per process, and its functions are looked up by name on each use. ScanDialog passes
 * itself as the callback context with finishedThunk, which clears the handle and runs the stored
 * callback. chooseSource passes names as C strings and turns -2 into nullopt.
 */
#include "DialogPort.h"

#include <dlfcn.h>

#include <filesystem>

namespace omr::twain {
namespace {

// The window library, loaded once and kept: its Qt objects may outlive a manager session.
void* windowLibrary() {
  static void* const library = [] () -> void* {
    Dl_info self{};
    // Finds this library's own file by looking up the address of one of its functions.
    if (dladdr(reinterpret_cast<void*>(&windowLibrary), &self) == 0 || self.dli_fname == nullptr) {
      return nullptr;
    }
    const auto path = std::filesystem::path(self.dli_fname).parent_path() / kScannerDialogLibrary;
    // RTLD_NODELETE keeps the library mapped even if it is closed, so its windows' code stays
    // loaded.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  }();
  return library;
}

template <class Function>
Function windowFunction(const char* name) {
  void* library = windowLibrary();
  return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

}  // namespace

bool ScanDialog::show(OmrScanDialogRequest request, Finished finished) {
  // Any dialog already open is withdrawn first, so one ScanDialog has at most one window.
  close();
  const auto showDialog = windowFunction<OmrShowScanDialog>("omrShowScanDialog");
  // When the library or function is missing, the stored callback is left untouched and false is
  // returned.
  if (showDialog == nullptr) return false;
  m_finished = std::move(finished);
  request.finished = &ScanDialog::finishedThunk;
  request.context = this;
  m_dialog = showDialog(&request);
  return m_dialog != nullptr;
}

void ScanDialog::close() {
  if (m_dialog == nullptr) return;
  if (const auto closeDialog = windowFunction<OmrCloseScanDialog>("omrCloseScanDialog")) {
    closeDialog(m_dialog);
  }
  m_dialog = nullptr;
}

void ScanDialog::finishedThunk(void* context, const OmrScanChoice* choice) {
  auto* dialog = static_cast<ScanDialog*>(context);
  dialog->m_dialog = nullptr;  // the window closes itself
  if (dialog->m_finished) dialog->m_finished(choice);
}

std::optional<int> chooseSource(const std::vector<std::string>& names, int current) {
  const auto choose = windowFunction<OmrChooseSource>("omrChooseSource");
  if (choose == nullptr) return std::nullopt;
  std::vector<const char*> texts;
  // The c_str pointers stay valid because `names` outlives the call.
  for (const std::string& name : names) texts.push_back(name.c_str());
  const int chosen = choose(texts.data(), static_cast<int>(texts.size()), current);
  if (chosen == -2) return std::nullopt;
  return chosen;
}

}  // namespace omr::twain
