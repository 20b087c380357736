#pragma once
// libjpeg's default error handler prints and calls exit(). This one records the message and
// longjmps back to the setjmp in the function that drives libjpeg, which then cleans up and
// returns an Error. Warnings are kept quiet; a decoder may ask to treat missing image data as
// an error instead of accepting libjpeg's grey padding.

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

namespace omr::imaging::detail {

struct JpegErrorManager {
  jpeg_error_mgr base;  // first member: libjpeg hands back a pointer to it
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool failOnMissingData = false;
};

// Installs the handlers and returns the pointer to store in cinfo.err.
jpeg_error_mgr* installErrorManager(JpegErrorManager& manager);

// Records the message and jumps back to manager.jump. For checks made in our own callbacks.
[[noreturn]] void failJpeg(j_common_ptr cinfo, const char* message);

}  // namespace omr::imaging::detail
