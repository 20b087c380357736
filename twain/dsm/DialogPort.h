#pragma once
// The manager's windows, from the Qt library beside this one when it can be loaded. Without it
// (or without a Qt application) sources are enabled without a dialog and the default source is
// kept on select.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../dialog/ScannerDialogAbi.h"

namespace omr::twain {

class ScanDialog {
 public:
  using Finished = std::function<void(const OmrScanChoice* choice)>;

  ScanDialog() = default;
  ~ScanDialog() { close(); }
  ScanDialog(const ScanDialog&) = delete;
  ScanDialog& operator=(const ScanDialog&) = delete;

  // False when no window could be shown; `finished` is called on the UI thread otherwise.
  bool show(OmrScanDialogRequest request, Finished finished);
  void close();

 private:
  static void finishedThunk(void* context, const OmrScanChoice* choice);

  void* m_dialog = nullptr;
  Finished m_finished;
};

// The index of the source the user chose among `names`; -1 when cancelled, nullopt when no
// window can be shown.
std::optional<int> chooseSource(const std::vector<std::string>& names, int current);

}  // namespace omr::twain
