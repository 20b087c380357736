#include "TiffHandle.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace omr::imaging::detail {
namespace {

// No single allocation a page of the allowed size needs comes near this; a lying header that
// asks for more is refused by libtiff itself.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t{512} * 1024 * 1024;

using Source = TiffHandle::Source;

Source& sourceOf(thandle_t handle) { return *static_cast<Source*>(handle); }

tmsize_t readBytes(thandle_t handle, void* out, tmsize_t count) {
  Source& s = sourceOf(handle);
  if (count <= 0 || s.offset >= s.bytes.size()) return 0;
  const auto n = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), s.bytes.size() - s.offset);
  std::memcpy(out, s.bytes.data() + s.offset, n);
  s.offset += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t refuseWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
  Source& s = sourceOf(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = s.offset;
  if (whence == SEEK_END) base = s.bytes.size();
  s.offset = base + offset;
  return s.offset;
}

int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return sourceOf(handle).bytes.size(); }
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

// Keeps the first error of a handle; warnings (unknown tags and the like) are not our concern.
int onError(TIFF*, void* userData, const char* module, const char* format, va_list args) {
  Source& s = *static_cast<Source*>(userData);
  if (!s.firstError.empty()) return 1;
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  s.firstError = std::string(module != nullptr ? module : "") + ": " + text;
  return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

// The few messages libtiff reports before a handle exists go to these handlers too.
void silenceProcessWideTiffHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
}

TiffHandle::TiffHandle(std::span<const std::uint8_t> bytes) : m_source(std::make_unique<Source>()) {
  silenceProcessWideTiffHandlers();
  m_source->bytes = bytes;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options, onError, m_source.get());
  TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, m_source.get());
  // "m": never map the data; it is already in memory and read through the callbacks.
  m_tiff = TIFFClientOpenExt("memory", "rm", m_source.get(), readBytes, refuseWrite, seekTo, closeNothing,
                             sizeOf, mapNothing, unmapNothing, options);
  TIFFOpenOptionsFree(options);
}

TiffHandle::~TiffHandle() {
  if (m_tiff != nullptr) TIFFClose(m_tiff);
}

std::string TiffHandle::error(const char* fallback) const {
  return "TIFF: " + (m_source->firstError.empty() ? std::string(fallback) : m_source->firstError);
}

}  // namespace omr::imaging::detail
