#pragma once
// libpng error handling shared by the PNG reader and writer: an error records its text in the
// PngErrorText given as error pointer and longjmps to the setjmp of the function driving
// libpng; warnings are dropped.

#include <cstring>

#include <png.h>

namespace omr::imaging::detail {

struct PngErrorText {
  char text[200] = {};
};

[[noreturn]] inline void onPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
  std::strncpy(error->text, message, sizeof error->text - 1);
  png_longjmp(png, 1);
}

inline void onPngWarning(png_structp, png_const_charp) {}

}  // namespace omr::imaging::detail
