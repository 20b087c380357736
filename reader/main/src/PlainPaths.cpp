#include "PlainPaths.h"

#include <stdlib.h>

#include <string>
#include <system_error>

#include "omr/reader/ToolArguments.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

// A private folder for the stand-ins; empty when none can be made.
fs::path makePrivateFolder() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error || isPatternPath(base)) base = "/tmp";
  std::string pattern = (base / "omr-tool-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// The extension tells the converter which format to write; a pattern-like one is left out.
std::string plainExtension(const fs::path& path) {
  const std::string extension = path.extension().string();
  return isPatternPath(extension) ? "" : extension;
}

// Moves `from` to `to`; across file systems through a copy beside `to` that is renamed into
// place, so that `to` is never left half written.
void moveReplacing(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return;
  const fs::path beside = to.parent_path() / (".omr-move-" + to.filename().string());
  if (fs::copy_file(from, beside, fs::copy_options::overwrite_existing, error)) {
    fs::rename(beside, to, error);
  }
  if (error) fs::remove(beside, error);
}

}  // namespace

PlainPaths::PlainPaths(const fs::path& source, const fs::path& target)
    : m_realTarget(target), m_source(source), m_target(target) {
  const bool sourcePattern = isPatternPath(fs::absolute(source));
  const bool targetPattern = isPatternPath(fs::absolute(target));
  if (!sourcePattern && !targetPattern) return;
  m_folder = makePrivateFolder();
  if (m_folder.empty()) return;
  std::error_code error;
  if (sourcePattern) {
    m_source = m_folder / ("source" + plainExtension(source));
    fs::create_symlink(fs::absolute(source), m_source, error);
  }
  if (targetPattern) m_target = m_folder / ("target" + plainExtension(target));
}

PlainPaths::~PlainPaths() {
  std::error_code error;
  if (!m_folder.empty()) fs::remove_all(m_folder, error);
}

void PlainPaths::deliver() {
  std::error_code error;
  if (m_target != m_realTarget && fs::exists(m_target, error))
    moveReplacing(m_target, m_realTarget);
}

}  // namespace omr::reader
