#pragma once
// The profile API: INI files read and written with the semantics of the classic Windows
// private-profile functions. Names and values are UTF-8 here; on disk the text is CP932.
// Section and key names compare without regard to ASCII case. A missing or unreadable file
// reads like an empty one.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "omr/platform/Result.h"

namespace omr::platform {

// A parsed snapshot of one INI file: load once, query many keys.
class ProfileText {
 public:
  static ProfileText load(const std::filesystem::path& file);
  static ProfileText fromBytes(std::string cp932Bytes);

  // The value of the first matching key of the first matching section, blanks around it
  // removed and one pair of surrounding double quotes stripped; defaultValue when the section
  // or key is missing. The result is cut to at most bufferSize - 1 CP932 bytes (never inside a
  // double-byte character).
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view defaultValue, std::size_t bufferSize = 65536) const;

  // defaultValue when the key is missing or its value is empty; otherwise the leading decimal
  // number of the value (optional sign), 0 when the value does not start with one.
  int readInt(std::string_view section, std::string_view key, int defaultValue) const;

  // Every "key=value" entry of the section in file order (comment and blank lines left out),
  // as the section read fills a buffer of bufferSize bytes with NUL-separated entries: entries
  // that do not fit are dropped, the one that reaches the end is cut.
  std::vector<std::string> readSection(std::string_view section, std::size_t bufferSize) const;

 private:
  struct Line;
  std::vector<Line> m_lines;  // parsed view of m_bytes
  std::string m_bytes;
  friend struct ProfileParser;
};

// Convenience forms over one load of the file.
std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize = 65536);
int readProfileInt(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, int defaultValue);

// Sets one key, keeping every other byte of the file as it was (line ends, comments, order,
// other keys). Creates the file, the section (at the end) or the key (at the end of its section)
// when missing. The file is replaced atomically (temporary file + rename). Fails when the value
// cannot be written in CP932 or the file cannot be written.
Status writeProfileString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view value);

}  // namespace omr::platform
