// Feeds arbitrary bytes to the profile reader as a file, then sets a key in a copy of that file
// and checks that reading it back gives the value written.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "omr/platform/CodePage.h"
#include "omr/platform/Profile.h"

namespace {

namespace fs = std::filesystem;
using namespace omr::platform;

constexpr std::size_t kSmallBuffer = 16;
constexpr std::size_t kEngineBuffer = 327630;

// What a read gives back for a written value: blanks around it trimmed, one pair of quotes off.
std::string expectedRead(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// UTF-8 text from any bytes that CP932 can hold and that stays on one line, so that most writes
// go through.
std::string writable(std::string_view bytes) {
  std::string text = cp932ToUtf8Lossy(utf8ToCp932Lossy(cp932ToUtf8Lossy(bytes)));
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
  return text;
}

// Names found in the input itself ("[name]" and "name=" pieces), so that reads and writes hit
// sections and keys that exist, besides a few fixed ones.
std::vector<std::string> namesFrom(std::string_view bytes) {
  std::vector<std::string> names{"MARK", "mark", "", "k"};
  const std::size_t open = bytes.find('[');
  const std::size_t close = bytes.find(']', open == std::string_view::npos ? 0 : open);
  if (open != std::string_view::npos && close != std::string_view::npos) {
    names.push_back(cp932ToUtf8Lossy(bytes.substr(open + 1, close - open - 1)));
  }
  const std::size_t equals = bytes.find('=');
  if (equals != std::string_view::npos) {
    const std::size_t start = bytes.rfind('\n', equals);
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    names.push_back(cp932ToUtf8Lossy(bytes.substr(from, equals - from)));
  }
  return names;
}

void exerciseReads(const ProfileText& text, const std::vector<std::string>& names) {
  for (const std::string& section : names) {
    for (const std::string& key : names) {
      (void)text.readString(section, key, "default");
      (void)text.readString(section, key, "default", kSmallBuffer);
      (void)text.readInt(section, key, -1);
    }
    (void)text.readSection(section, kSmallBuffer);
    (void)text.readSection(section, kEngineBuffer);
  }
}

// The file each run writes, removed again at the end of the run (libFuzzer may end the process
// without running exit handlers).
class ScratchFile {
 public:
  ScratchFile()
      : m_path(fs::temp_directory_path() /
               ("profile-fuzz-" + std::to_string(::getpid()) + ".ini")) {}
  ~ScratchFile() {
    std::error_code ignored;
    fs::remove(m_path, ignored);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const fs::path& path() const { return m_path; }

 private:
  fs::path m_path;
};

void checkWriteReadsBack(std::string_view bytes, const std::vector<std::string>& names) {
  const ScratchFile scratch;
  const fs::path& file = scratch.path();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const std::string section = writable(names.size() > 4 ? names[4] : names[0]);
  const std::string key = writable(names.back());
  const std::string value = writable(bytes.substr(0, 24));
  if (!writeProfileString(file, section, key, value).ok()) return;  // refused names or value

  const std::string wanted = expectedRead(value);
  const std::string got = readProfileString(file, section, key, "<missing>", kEngineBuffer);
  if (got != wanted) {
    std::fprintf(stderr, "wrote [%s] %s=%s, read back %s\n", section.c_str(), key.c_str(),
                 value.c_str(), got.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> names = namesFrom(bytes);
  exerciseReads(ProfileText::fromBytes(bytes), names);
  checkWriteReadsBack(bytes, names);
  return 0;
}
