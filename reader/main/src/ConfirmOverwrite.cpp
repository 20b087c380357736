/*
 * Asks before writing over an existing file. A path that is absent, or whose existence cannot be
 * checked, needs no question and counts as yes.
 */
#include "omr/reader/ConfirmOverwrite.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace omr::reader {

bool confirmOverwrite(UserPrompts& prompts, std::string_view path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return true;
  const std::string question = std::string(path) + "\r\n" + std::string(kOverwriteQuestion);
  return prompts.confirm(question, {}, MessageIcon::Warning);
}

}  // namespace omr::reader
