#pragma once
// A program folder with stand-ins for the outside tools, written as small shell scripts. Every
// call records its arguments (one file per call, each argument ended by a NUL byte) and what
// MAGICK_CONFIGURE_PATH it saw; then the script does what its body says.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "omr/testing/TempDir.h"

namespace omr::reader::testing {

class FakeTools {
 public:
  // The converter copies its second-to-last argument to its last; the extractor makes nothing;
  // the binder writes the smallest file that passes for a whole PDF at the path after "-o".
  FakeTools() {
    setTool("convert", kCopyingConverter);
    setTool("pdfimages", "true");
    setTool("img2pdf", std::string(kPdfTarget) + "printf '%%PDF-1.4\\n%%%%EOF\\n' > \"$pdf\"");
  }
  // Shell text that sets $src and $dst to the converter's last two arguments.
  static constexpr const char* kConverterPaths = R"(eval "src=\${$(($# - 1))}"; eval "dst=\${$#}"; )";
  static inline const std::string kCopyingConverter = std::string(kConverterPaths) + R"(cp "$src" "$dst")";
  // Shell text that sets $pdf to the binder's path after "-o".
  static constexpr const char* kPdfTarget =
      R"(for a in "$@"; do [ "$prev" = -o ] && pdf=$a; prev=$a; done; )";

  const std::filesystem::path& programFolder() const { return m_dir.path(); }
  std::filesystem::path folder(const std::string& name) const {
    const auto path = m_dir / name;
    std::filesystem::create_directories(path);
    return path;
  }

  // Replaces a tool's behaviour; `body` is shell text that runs after the recording.
  void setTool(const std::string& tool, const std::string& body) {
    const auto path = m_dir / tool / tool;
    std::filesystem::create_directories(path.parent_path());
    const std::string calls = (m_dir / "calls").string();
    m_dir.write(tool + "/" + tool, "#!/bin/sh\nmkdir -p '" + calls +
                                       "'\n"
                                       "n=$(ls '" +
                                       calls +
                                       "' | wc -l)\n"
                                       "f='" +
                                       calls +
                                       "'/$(printf 'call-%04d' \"$n\")\n"
                                       "printf '%s\\0' \"" +
                                       tool + "\" \"$MAGICK_CONFIGURE_PATH\" \"$@\" > \"$f\"\n" +
                                       body + "\n");
    ::chmod(path.c_str(), 0755);
  }
  // A tool file that exists but cannot be started.
  void breakTool(const std::string& tool) { ::chmod((m_dir / tool / tool).c_str(), 0644); }

  struct Call {
    std::string tool;
    std::string magickConfigPath;
    std::vector<std::string> arguments;
  };
  std::vector<Call> calls() const {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir / "calls", error)) {
      files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Call> calls;
    for (const auto& file : files) {
      std::vector<std::string> fields;
      const std::string bytes = omr::testing::TempDir::read(file);
      for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos;
           start = end + 1) {
        fields.push_back(bytes.substr(start, end - start));
      }
      if (fields.size() < 2) continue;
      calls.push_back({fields[0], fields[1], {fields.begin() + 2, fields.end()}});
    }
    return calls;
  }

 private:
  omr::testing::TempDir m_dir;
};

}  // namespace omr::reader::testing
