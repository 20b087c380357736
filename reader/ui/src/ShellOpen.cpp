#include "omr/reader/ui/ShellOpen.h"

#include <chrono>
#include <filesystem>
#include <vector>

#include "omr/platform/Process.h"
#include "omr/reader/ShellOpenErrors.h"

namespace omr::reader::ui {
namespace {

// xdg-open hands the file over and returns; one that hangs is taken as having failed.
constexpr std::chrono::seconds kOpenerWaitLimit{10};

}  // namespace

void openWithApplication(const std::string& file, UserPrompts& prompts) {
  platform::StartOptions options;
  options.workingDirectory = std::filesystem::temp_directory_path();
  auto opener = platform::Process::start(std::vector<std::string>{"xdg-open", file}, options);
  int code = 2;  // no opener at all reads as "file not found"
  if (opener && opener->wait(kOpenerWaitLimit)) code = shellCodeOfXdgOpen(opener->exitCode());
  if (opener && code > kShellLastErrorCode) return;
  if (const auto message = shellOpenErrorText(code)) prompts.warn(*message);
}

}  // namespace omr::reader::ui
