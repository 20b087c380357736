#include "omr/platform/Profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "omr/platform/CodePage.h"
#include "omr/platform/Files.h"

namespace omr::platform {

// ---------------------------------------------------------------------------------------------
// Parsing. Every position is a byte offset into the file's CP932 text.

struct ProfileText::Line {
  enum class Kind : std::uint8_t { Blank, Comment, Section, Entry, BareKey };
  Kind kind = Kind::Blank;
  std::size_t nameBegin = 0;  // section name or key, trimmed
  std::size_t nameEnd = 0;
  std::size_t valueBegin = 0;  // trimmed value; an empty value sits right after the "="
  std::size_t valueEnd = 0;
  std::size_t contentEnd = 0;  // end of the text before the line end
  std::size_t next = 0;        // start of the following line
};

namespace {

constexpr std::string_view kNewLineEnd = "\r\n";

bool isBlank(char byte) { return byte == ' ' || byte == '\t'; }

bool isLeadByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}

bool isTrailByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return (value >= 0x40 && value <= 0x7E) || (value >= 0x80 && value <= 0xFC);
}

// Length of the CP932 character at `pos`: 2 for a lead byte followed by a trail byte, else 1.
std::size_t charLength(std::string_view text, std::size_t pos) {
  const bool pair = pos + 1 < text.size() && isLeadByte(text[pos]) && isTrailByte(text[pos + 1]);
  return pair ? 2 : 1;
}

// The longest prefix of `text` of at most `limit` bytes that does not split a character.
std::string_view cutToBytes(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t length = charLength(text, end);
    if (end + length > limit) break;
    end += length;
  }
  return text.substr(0, end);
}

char asciiLower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte;
}

// ASCII letters fold; double-byte characters compare exactly, because their trail bytes may
// look like ASCII letters (0x8341 is "ア", not 0x83 + "A").
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t pos = 0; pos < a.size();) {
    const std::size_t length = charLength(a, pos);
    if (length == 2) {
      if (a.substr(pos, 2) != b.substr(pos, 2)) return false;
    } else if (asciiLower(a[pos]) != asciiLower(b[pos])) {
      return false;
    }
    pos += length;
  }
  return true;
}

std::size_t skipBlanks(std::string_view text, std::size_t pos, std::size_t end) {
  while (pos < end && isBlank(text[pos])) ++pos;
  return pos;
}

std::size_t trimBlanksBack(std::string_view text, std::size_t begin, std::size_t end) {
  while (end > begin && isBlank(text[end - 1])) --end;
  return end;
}

std::string_view trimBlanks(std::string_view text) {
  const std::size_t begin = skipBlanks(text, 0, text.size());
  return text.substr(begin, trimBlanksBack(text, begin, text.size()) - begin);
}

std::string_view stripQuotes(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The UTF-8 name a caller asks for, in the file's encoding; nothing when CP932 cannot hold it,
// in which case no name in the file can match.
std::optional<std::string> queryName(std::string_view utf8) {
  Result<std::string> cp932 = utf8ToCp932(trimBlanks(utf8));
  if (!cp932.ok()) return std::nullopt;
  return std::move(cp932).value();
}

}  // namespace

struct ProfileParser {
  using Line = ProfileText::Line;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  static std::vector<Line> parse(std::string_view bytes) {
    std::vector<Line> lines;
    for (std::size_t begin = 0; begin < bytes.size();) {
      const std::size_t newline = bytes.find('\n', begin);
      const std::size_t next = newline == std::string_view::npos ? bytes.size() : newline + 1;
      std::size_t contentEnd = newline == std::string_view::npos ? bytes.size() : newline;
      if (contentEnd > begin && newline != std::string_view::npos &&
          bytes[contentEnd - 1] == '\r') {
        --contentEnd;
      }
      lines.push_back(parseLine(bytes, begin, contentEnd));
      lines.back().next = next;
      begin = next;
    }
    return lines;
  }

  static Line parseLine(std::string_view bytes, std::size_t begin, std::size_t contentEnd) {
    Line line;
    line.contentEnd = contentEnd;
    const std::size_t start = skipBlanks(bytes, begin, contentEnd);
    if (start == contentEnd) return line;  // blank
    if (bytes[start] == ';') {
      line.kind = Line::Kind::Comment;
    } else if (bytes[start] == '[') {
      line.kind = Line::Kind::Section;
      line.nameBegin = skipBlanks(bytes, start + 1, contentEnd);
      line.nameEnd =
          trimBlanksBack(bytes, line.nameBegin, closingBracket(bytes, start, contentEnd));
    } else {
      // "=" (0x3D) is never a trail byte, so a plain search cannot land inside a character.
      const std::size_t equals = bytes.substr(0, contentEnd).find('=', start);
      const bool hasValue = equals != std::string_view::npos;
      line.kind = hasValue ? Line::Kind::Entry : Line::Kind::BareKey;
      line.nameBegin = start;
      line.nameEnd = trimBlanksBack(bytes, start, hasValue ? equals : contentEnd);
      line.valueBegin = hasValue ? skipBlanks(bytes, equals + 1, contentEnd) : line.nameEnd;
      line.valueEnd = trimBlanksBack(bytes, line.valueBegin, contentEnd);
      if (hasValue && line.valueBegin == line.valueEnd)
        line.valueBegin = line.valueEnd = equals + 1;
    }
    return line;
  }

  // The "]" that closes the section name opened at `open`, skipping double-byte characters whose
  // trail byte is 0x5D; the line's end when there is none.
  static std::size_t closingBracket(std::string_view bytes, std::size_t open, std::size_t end) {
    for (std::size_t pos = open + 1; pos < end; pos += charLength(bytes.substr(0, end), pos)) {
      if (bytes[pos] == ']') return pos;
    }
    return end;
  }

  static std::string_view name(std::string_view bytes, const Line& line) {
    return bytes.substr(line.nameBegin, line.nameEnd - line.nameBegin);
  }

  static std::string_view value(std::string_view bytes, const Line& line) {
    return bytes.substr(line.valueBegin, line.valueEnd - line.valueBegin);
  }

  static bool isKey(const Line& line) {
    return line.kind == Line::Kind::Entry || line.kind == Line::Kind::BareKey;
  }

  // Index of the first header of the section, or kNone.
  static std::size_t findSection(const std::vector<Line>& lines, std::string_view bytes,
                                 std::string_view section) {
    for (std::size_t index = 0; index < lines.size(); ++index) {
      const Line& line = lines[index];
      if (line.kind == Line::Kind::Section && sameName(name(bytes, line), section)) return index;
    }
    return kNone;
  }

  // One past the last line of the section whose header is at `header`.
  static std::size_t sectionEnd(const std::vector<Line>& lines, std::size_t header) {
    std::size_t index = header + 1;
    while (index < lines.size() && lines[index].kind != Line::Kind::Section) ++index;
    return index;
  }

  // Index of the first line of the section holding the key, or kNone.
  static std::size_t findKey(const std::vector<Line>& lines, std::string_view bytes,
                             std::size_t header, std::string_view key) {
    const std::size_t end = sectionEnd(lines, header);
    for (std::size_t index = header + 1; index < end; ++index) {
      if (isKey(lines[index]) && sameName(name(bytes, lines[index]), key)) return index;
    }
    return kNone;
  }

  // The line holding the key, looked up by UTF-8 names; nullptr when there is none.
  static const Line* lookUp(const ProfileText& text, std::string_view section,
                            std::string_view key) {
    const std::optional<std::string> sectionName = queryName(section);
    const std::optional<std::string> keyName = queryName(key);
    if (!sectionName || !keyName) return nullptr;
    const std::size_t header = findSection(text.m_lines, text.m_bytes, *sectionName);
    if (header == kNone) return nullptr;
    const std::size_t index = findKey(text.m_lines, text.m_bytes, header, *keyName);
    return index == kNone ? nullptr : &text.m_lines[index];
  }

  static std::string_view unquotedValue(const ProfileText& text, const Line& line) {
    return stripQuotes(value(text.m_bytes, line));
  }

  // The section's entries as section reads list them ("key=value" or a bare key), in CP932.
  static std::vector<std::string> sectionEntries(const ProfileText& text,
                                                 std::string_view section) {
    std::vector<std::string> entries;
    const std::optional<std::string> sectionName = queryName(section);
    if (!sectionName) return entries;
    const std::size_t header = findSection(text.m_lines, text.m_bytes, *sectionName);
    if (header == kNone) return entries;
    const std::size_t end = sectionEnd(text.m_lines, header);
    for (std::size_t index = header + 1; index < end; ++index) {
      const Line& line = text.m_lines[index];
      if (!isKey(line)) continue;
      std::string entry(name(text.m_bytes, line));
      if (line.kind == Line::Kind::Entry) (entry += '=') += value(text.m_bytes, line);
      entries.push_back(std::move(entry));
    }
    return entries;
  }
};

// ---------------------------------------------------------------------------------------------
// Queries.

ProfileText::ProfileText() = default;
ProfileText::ProfileText(const ProfileText& other) = default;
ProfileText::ProfileText(ProfileText&& other) noexcept = default;
ProfileText& ProfileText::operator=(const ProfileText& other) = default;
ProfileText& ProfileText::operator=(ProfileText&& other) noexcept = default;
ProfileText::~ProfileText() = default;

ProfileText ProfileText::fromBytes(std::string cp932Bytes) {
  ProfileText text;
  text.m_bytes = std::move(cp932Bytes);
  text.m_lines = ProfileParser::parse(text.m_bytes);
  return text;
}

std::string ProfileText::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize) const {
  const Line* line = ProfileParser::lookUp(*this, section, key);
  if (line == nullptr) return std::string(defaultValue);
  if (bufferSize == 0) return std::string();
  return cp932ToUtf8Lossy(cutToBytes(ProfileParser::unquotedValue(*this, *line), bufferSize - 1));
}

int ProfileText::readInt(std::string_view section, std::string_view key, int defaultValue) const {
  const Line* line = ProfileParser::lookUp(*this, section, key);
  if (line == nullptr) return defaultValue;
  const std::string_view value = trimBlanks(ProfileParser::unquotedValue(*this, *line));
  if (value.empty()) return defaultValue;

  std::size_t pos = 0;
  const bool negative = value[pos] == '-';
  if (value[pos] == '-' || value[pos] == '+') ++pos;
  // Accumulate towards the sign so that INT_MIN is reachable; stop growing at the limit.
  long long number = 0;
  for (; pos < value.size() && value[pos] >= '0' && value[pos] <= '9'; ++pos) {
    const int digit = value[pos] - '0';
    number = negative ? std::max<long long>(number * 10 - digit, INT_MIN)
                      : std::min<long long>(number * 10 + digit, INT_MAX);
  }
  return static_cast<int>(number);
}

std::vector<std::string> ProfileText::readSection(std::string_view section,
                                                  std::size_t bufferSize) const {
  std::vector<std::string> entries;
  // Every entry takes its bytes and a NUL, and the list ends with one more NUL.
  std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
  for (const std::string& text : ProfileParser::sectionEntries(*this, section)) {
    if (text.size() + 1 <= room) {
      entries.push_back(cp932ToUtf8Lossy(text));
      room -= text.size() + 1;
      continue;
    }
    const std::string_view cut = cutToBytes(text, room == 0 ? 0 : room - 1);
    if (!cut.empty()) entries.push_back(cp932ToUtf8Lossy(cut));
    break;
  }
  return entries;
}

// ---------------------------------------------------------------------------------------------
// Files.

namespace {

// ---------------------------------------------------------------------------------------------
// The edit that sets one key.

// The names and value of a write, checked and in CP932.
struct Assignment {
  std::string section;
  std::string key;
  std::string value;
};

bool breaksLines(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

Result<std::string> toFileText(const char* what, std::string_view utf8) {
  Result<std::string> cp932 = utf8ToCp932(utf8);
  if (!cp932.ok()) return Error{what + std::string(" cannot be written: ") + cp932.error().message};
  return cp932;
}

Result<Assignment> makeAssignment(std::string_view section, std::string_view key,
                                  std::string_view value) {
  section = trimBlanks(section);
  key = trimBlanks(key);
  if (section.empty() || key.empty()) return Error{"section and key names must not be empty"};
  if (key.front() == ';' || key.front() == '[') {
    return Error{"key must not start with \";\" or \"[\""};
  }
  if (breaksLines(section) || breaksLines(key) || breaksLines(value)) {
    return Error{"section, key and value must not hold a line break or NUL"};
  }
  if (section.find(']') != std::string_view::npos) return Error{"section must not hold \"]\""};
  if (key.find('=') != std::string_view::npos) return Error{"key must not hold \"=\""};

  Result<std::string> sectionBytes = toFileText("section", section);
  if (!sectionBytes.ok()) return sectionBytes.error();
  Result<std::string> keyBytes = toFileText("key", key);
  if (!keyBytes.ok()) return keyBytes.error();
  Result<std::string> valueBytes = toFileText("value", value);
  if (!valueBytes.ok()) return valueBytes.error();
  return Assignment{std::move(sectionBytes).value(), std::move(keyBytes).value(),
                    std::move(valueBytes).value()};
}

// Replace `length` bytes at `pos` with `text`.
struct Edit {
  std::size_t pos;
  std::size_t length;
  std::string text;
};

}  // namespace

struct ProfileWriter {
  using Line = ProfileParser::Line;

  static Edit editFor(std::string_view bytes, const Assignment& set) {
    const std::vector<Line> lines = ProfileParser::parse(bytes);
    const std::string entry = set.key + "=" + set.value + std::string(kNewLineEnd);
    const std::size_t header = ProfileParser::findSection(lines, bytes, set.section);
    if (header == ProfileParser::kNone) {
      const bool needsLineEnd = !bytes.empty() && bytes.back() != '\n';
      return {bytes.size(), 0,
              std::string(needsLineEnd ? kNewLineEnd : "") + "[" + set.section + "]" +
                  std::string(kNewLineEnd) + entry};
    }
    const std::size_t index = ProfileParser::findKey(lines, bytes, header, set.key);
    if (index != ProfileParser::kNone) {
      const Line& line = lines[index];
      if (line.kind == Line::Kind::BareKey) {
        return {line.nameEnd, line.contentEnd - line.nameEnd, "=" + set.value};
      }
      return {line.valueBegin, line.contentEnd - line.valueBegin, set.value};
    }
    // A new key goes after the section's last non-blank line, before blank lines that separate
    // it from the next section.
    std::size_t last = header;
    for (std::size_t at = header + 1; at < ProfileParser::sectionEnd(lines, header); ++at) {
      if (lines[at].kind != Line::Kind::Blank) last = at;
    }
    const Line& line = lines[last];
    const bool needsLineEnd = line.next == line.contentEnd;  // the file's unterminated last line
    return {line.next, 0, std::string(needsLineEnd ? kNewLineEnd : "") + entry};
  }
};

ProfileText ProfileText::load(const std::filesystem::path& file) {
  FileBytes read = readFileBytes(file);
  return fromBytes(read.outcome == ReadOutcome::Read ? std::move(read.bytes) : std::string());
}

std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize) {
  return ProfileText::load(file).readString(section, key, defaultValue, bufferSize);
}

int readProfileInt(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, int defaultValue) {
  return ProfileText::load(file).readInt(section, key, defaultValue);
}

bool isWriteProtected(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return false;  // a missing file is created
  constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
  return (info.st_mode & kAnyWriteBit) == 0 || ::access(file.c_str(), W_OK) != 0;
}

Status writeProfileString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view value) {
  const ProfileEntry entry{std::string(section), std::string(key), std::string(value)};
  return writeProfileStrings(file, std::span(&entry, 1));
}

Status writeProfileStrings(const std::filesystem::path& file,
                           std::span<const ProfileEntry> entries) {
  std::vector<Assignment> assignments;
  for (const ProfileEntry& entry : entries) {
    Result<Assignment> assignment = makeAssignment(entry.section, entry.key, entry.value);
    if (!assignment.ok()) return assignment.error();
    assignments.push_back(std::move(assignment).value());
  }

  // Reading follows a symbolic link; the atomic replacement writes through it too.
  const std::filesystem::path& target = file;
  if (isWriteProtected(target)) return Error{target.string() + ": the file is write-protected"};
  FileBytes current = readFileBytes(target);
  if (current.outcome == ReadOutcome::Failed) {
    return Error{"cannot read " + describeFileError(target, current.error)};
  }
  std::string bytes = current.bytes;
  for (const Assignment& assignment : assignments) {
    const Edit edit = ProfileWriter::editFor(bytes, assignment);
    bytes.replace(edit.pos, edit.length, edit.text);
  }
  // Rewriting identical content would only cost a sync and touch the file's time.
  if (current.outcome == ReadOutcome::Read && bytes == current.bytes) return success();
  return replaceFileAtomically(target, bytes);
}

}  // namespace omr::platform
