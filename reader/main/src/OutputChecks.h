#pragma once
// Whether a file an outside tool wrote is whole. A full disk or a killed tool leaves a file cut
// short, and some tools still exit with 0 then; these checks catch what the exit code misses.

#include <filesystem>

#include "omr/platform/Result.h"

namespace omr::reader {

// The image decodes completely (JPEG, PNG, GIF or BMP).
platform::Status checkWholeImage(const std::filesystem::path& file);

// The file starts with a PDF header and ends with the end-of-file marker (blanks after it
// allowed). The body is not parsed: a writer that stopped early never wrote the marker.
platform::Status checkWholePdf(const std::filesystem::path& file);

}  // namespace omr::reader
