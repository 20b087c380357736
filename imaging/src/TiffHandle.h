#pragma once
// A libtiff handle over bytes in memory whose warnings and errors are collected instead of
// printed: every TIFF reader opens files through it.

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace omr::imaging::detail {

// libtiff's process-wide handlers print to stderr; they are switched off once, before any use.
void silenceProcessWideTiffHandlers();

class TiffHandle {
 public:
  // Opens the bytes read-only; check ok() and error() afterwards. The bytes must outlive it.
  explicit TiffHandle(std::span<const std::uint8_t> bytes);
  ~TiffHandle();
  TiffHandle(const TiffHandle&) = delete;
  TiffHandle& operator=(const TiffHandle&) = delete;

  bool ok() const { return m_tiff != nullptr; }
  TIFF* get() const { return m_tiff; }
  // The first error libtiff reported, prefixed "TIFF: "; a fallback text when it said nothing.
  std::string error(const char* fallback) const;

  // What libtiff calls back with; public only for the C callbacks.
  struct Source {
    std::span<const std::uint8_t> bytes;
    std::uint64_t offset = 0;
    std::string firstError;
  };

 private:
  std::unique_ptr<Source> m_source;
  TIFF* m_tiff = nullptr;
};

}  // namespace omr::imaging::detail
