#pragma once
// What an outside tool writes reaches its final name only when it is whole. The tool is given a
// fresh hidden name in the same folder (with the final name's extension, which tells a converter
// the format); once the caller has judged the file, `keep` renames it over the final name in one
// step. A file that is not kept is removed, so neither a half-written file nor a stray temporary
// one is left behind.

#include <filesystem>
#include <functional>

#include "omr/platform/Result.h"

namespace omr::reader {

class PendingOutput {
 public:
  // Creates the temporary file beside `target`; an error when the folder takes no new file.
  static platform::Result<PendingOutput> beside(const std::filesystem::path& target);

  PendingOutput(PendingOutput&& other) noexcept;
  PendingOutput& operator=(PendingOutput&&) = delete;
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;
  ~PendingOutput();

  // Where the tool writes.
  const std::filesystem::path& path() const { return m_temporary; }

  // Runs `check` on the written file; when it passes, the file replaces the target.
  using Check = std::function<platform::Status(const std::filesystem::path&)>;
  platform::Status keep(const Check& check);

 private:
  PendingOutput(std::filesystem::path target, std::filesystem::path temporary);

  std::filesystem::path m_target;
  std::filesystem::path m_temporary;  // empty once kept or moved from
};

}  // namespace omr::reader
