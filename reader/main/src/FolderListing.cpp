/*
 * Lists a folder's non-folder entries, sorted by their native name bytes, and lowers ASCII letters
 * for comparing extensions.
 */
#include "FolderListing.h"

#include <algorithm>
#include <system_error>

namespace omr::reader {

namespace fs = std::filesystem;

std::vector<fs::path> filesDirectlyIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // A folder that cannot be opened, or a failing step, ends the loop; the files found so far are
  // kept.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    // An entry whose type cannot be read counts as a file, since is_directory then returns false.
    if (!it->is_directory(typeError)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
  return files;
}

std::string asciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace omr::reader
