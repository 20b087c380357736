/*
 * Hooks libjpeg's error callbacks to a JpegErrorManager. Fatal errors and failJpeg store their
 * text in message and longjmp to jump. Warnings are only counted, unless failOnMissingData turns
 * the end-of-data and hit-marker warnings into failures.
 */
#include "JpegErrorManager.h"

#include <cstring>

#include <jerror.h>

namespace omr::imaging::detail {
namespace {

JpegErrorManager& managerOf(j_common_ptr cinfo) {
  // Valid only because base is the first member and cinfo->err came from installErrorManager.
  return *reinterpret_cast<JpegErrorManager*>(cinfo->err);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
  JpegErrorManager& manager = managerOf(cinfo);
  (*cinfo->err->format_message)(cinfo, manager.message);
  std::longjmp(manager.jump, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
  // libjpeg passes -1 for warnings; higher levels are trace messages.
  if (level >= 0) return;  // trace output
  JpegErrorManager& manager = managerOf(cinfo);
  if (manager.failOnMissingData) {
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) failJpeg(cinfo, "premature end of data");
    // A marker where entropy-coded data should be: the image data was cut short.
    if (cinfo->err->msg_code == JWRN_HIT_MARKER) failJpeg(cinfo, "image data cut short");
  }
  ++cinfo->err->num_warnings;
}

void onOutput(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* installErrorManager(JpegErrorManager& manager) {
  jpeg_error_mgr* base = jpeg_std_error(&manager.base);
  base->error_exit = onError;
  base->emit_message = onMessage;
  base->output_message = onOutput;
  manager.message[0] = '\0';
  return base;
}

void failJpeg(j_common_ptr cinfo, const char* message) {
  JpegErrorManager& manager = managerOf(cinfo);
  // Long text is cut to fit, and the last byte is set explicitly because strncpy then adds no
  // terminator.
  std::strncpy(manager.message, message, sizeof manager.message - 1);
  manager.message[sizeof manager.message - 1] = '\0';
  std::longjmp(manager.jump, 1);
}

}  // namespace omr::imaging::detail
