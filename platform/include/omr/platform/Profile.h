#pragma once
// The profile API: INI files read and written with the semantics of the classic Windows
// private-profile functions. Names and values are UTF-8 here; on disk the text is CP932.
// Section and key names compare without regard to ASCII case. A missing or unreadable file
// reads like an empty one.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "omr/platform/Result.h"

namespace omr::platform {

// A parsed snapshot of one INI file: load once, query many keys.
//
// Lines end in LF or CR LF. After leading blanks and tabs, a line starting with "[" opens a
// section (the name runs to "]" or to the end of the line, trimmed; text after "]" is ignored),
// one starting with ";" is a comment, one holding "=" is an entry (key before the first "=",
// value after it, both trimmed of blanks and tabs), and any other non-blank line is a key with
// no value: it reads as "", and readInt gives the default. Lines before the first section
// belong to none. Names compare without ASCII case; double-byte characters compare exactly.
class ProfileText {
 public:
  static ProfileText load(const std::filesystem::path& file);
  static ProfileText fromBytes(std::string cp932Bytes);

  // Defined where Line is complete.
  ProfileText(const ProfileText& other);
  ProfileText(ProfileText&& other) noexcept;
  ProfileText& operator=(const ProfileText& other);
  ProfileText& operator=(ProfileText&& other) noexcept;
  ~ProfileText();

  // The value of the first matching key of the first matching section, blanks around it
  // removed and one pair of surrounding double quotes stripped; defaultValue when the section
  // or key is missing. The result is cut to at most bufferSize - 1 CP932 bytes (never inside a
  // double-byte character).
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view defaultValue, std::size_t bufferSize = 65536) const;

  // defaultValue when the key is missing or its value is empty; otherwise the leading decimal
  // number of the value (optional sign), 0 when the value does not start with one; a number
  // beyond the int range gives INT_MAX or INT_MIN.
  int readInt(std::string_view section, std::string_view key, int defaultValue) const;

  // Every "key=value" entry of the section in file order (comment and blank lines left out),
  // as the section read fills a buffer of bufferSize bytes with NUL-separated entries: entries
  // that do not fit are dropped, the one that reaches the end is cut. Each entry is written as
  // the trimmed key, "=" and the trimmed value (quotes kept); a key with no value as the key.
  std::vector<std::string> readSection(std::string_view section, std::size_t bufferSize) const;

 private:
  ProfileText();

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

// An existing file that key writes leave alone: one the user may not write (access() refuses
// it), or one without any write permission bit, which the superuser could write but its owner
// made read-only on purpose.
bool isWriteProtected(const std::filesystem::path& file);

// Sets one key, keeping every other byte of the file as it was (line ends, comments, order,
// other keys). Creates the file, the section (at the end) or the key (at the end of its section)
// when missing; lines it adds end in CR LF. The file is replaced atomically (temporary file +
// rename) with its permissions and, where the user may set it, its owner. Fails, leaving the file
// as it was, when a name or the value cannot be written in CP932 or would break the line
// structure (an empty name, a line break or NUL anywhere, "]" in the section, "=" in the key or a
// key starting with ";" or "["), when the file is write-protected, or when it cannot be read or
// written.
Status writeProfileString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view value);

struct ProfileEntry {
  std::string section;
  std::string key;
  std::string value;
};

// Several keys in one rewrite, with the same result as writing them one after another; nothing
// is written when any of them is refused, and the file is left untouched when its content would
// not change.
Status writeProfileStrings(const std::filesystem::path& file, std::span<const ProfileEntry> entries);

}  // namespace omr::platform
