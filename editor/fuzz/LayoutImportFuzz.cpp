// Any bytes imported as a layout: the import must not crash or allocate without bound, and
// what the document then writes must import to exactly the same text again.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "omr/editor/LayoutDocument.h"
#include "omr/imaging/Encode.h"

namespace {

// Importing needs an open image. Import replaces everything the layout text is made of, so one
// document per role serves every input; the bitmap they were opened from is removed at once.
struct Documents {
  omr::editor::LayoutDocument first;
  omr::editor::LayoutDocument again;
};

Documents& documents() {
  static Documents* docs = [] {
    const auto file = std::filesystem::temp_directory_path() /
                      ("omr-fuzz-layout-import-" + std::to_string(::getpid()) + ".bmp");
    if (!omr::imaging::writeBmp(file, omr::imaging::RgbImage(4, 4, 255).view()).ok()) std::abort();
    auto* made = new Documents;
    const bool opened = made->first.openImage(file).ok() && made->again.openImage(file).ok();
    std::filesystem::remove(file);
    if (!opened) std::abort();
    return made;
  }();
  return *docs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  omr::editor::LayoutDocument& doc = documents().first;
  if (!doc.importLayoutBytes(std::string(reinterpret_cast<const char*>(data), size)).ok()) {
    std::abort();
  }
  const std::string text = doc.layoutText();
  if (doc.marks().size() > omr::editor::kMaxMarkRecords ||
      doc.imageAreas().size() > omr::editor::kMaxImageAreas) {
    std::abort();
  }

  // The text in its file form: CP932 with CR LF, as save() writes it.
  std::string bytes;
  for (const char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  const std::string comment = "; ＝の両側に空白を含まないように記述してください。";
  const std::string commentCp932 =
      "; \x81\x81\x82\xcc\x97\xbc\x91\xa4\x82\xc9\x8b\xf3\x94\x92\x82\xf0\x8a\xdc\x82\xdc\x82\xc8"
      "\x82\xa2\x82\xe6\x82\xa4\x82\xc9\x8b\x4c\x8f\x71\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3"
      "\x82\xa2\x81\x42";
  bytes.replace(bytes.find(comment), comment.size(), commentCp932);

  omr::editor::LayoutDocument& again = documents().again;
  if (!again.importLayoutBytes(bytes).ok() || again.layoutText() != text) std::abort();
  return 0;
}
