// The registry store kept as one text file.
//
// File format (UTF-8, one record a line, LF line ends):
//
//   omr-registry 1
//
//   [HKEY_CURRENT_USER\SOFTWARE\VELMAR\ovalyn5\param]
//   @="the default value"
//   "txtZeroColor"="128"
//
// A section names a key by its full path; the lines after it are that key's values. A key is
// written when it has values or has no subkeys, so every created key survives while keys that
// only lead to other keys are implied by their children: the file never repeats a long path
// more often than the tree needs it. Names and values are quoted, with \\ \" \r \n \0 as the
// only escapes; key names cannot hold CR, LF or NUL because the backslash is their separator.
// Lines starting with ';' are comments and are not kept when the file is rewritten.
//
// Reading is forgiving: a line that makes no sense is skipped (and so are the values under a
// section that makes no sense). Such a load is "lossy"; before a lossy file is replaced, the
// original is kept beside it as <name>.corrupt-<UTC time> so that a damaged store can be mended
// by hand.

#include "omr/platform/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <system_error>
#include <utility>

namespace omr::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFormatTag = "omr-registry";
constexpr std::string_view kFormatVersion = "1";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// The nesting limit the Windows registry has; it also bounds the recursion over the tree.
constexpr std::size_t kMaxKeyDepth = 512;
// How many names to try when corrupt copies taken in the same second collide.
constexpr int kMaxBackupNameAttempts = 100;
constexpr mode_t kNewFileMode = 0644;

constexpr std::array<std::string_view, 2> kHiveNames = {"HKEY_CURRENT_USER",
                                                       "HKEY_CLASSES_ROOT"};

// Raw character and the letter that stands for it after a backslash in a quoted string.
constexpr std::array<std::pair<char, char>, 5> kEscapes = {
    {{'\\', '\\'}, {'"', '"'}, {'\r', 'r'}, {'\n', 'n'}, {'\0', '0'}}};

// ---------------------------------------------------------------------------------------------
// Names and key paths

std::string foldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

bool isValidKeyName(std::string_view name) {
  return name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Splits "A\\B\\\\C\\" into {"A", "B", "C"}: empty components (leading, trailing or doubled
// backslashes) are dropped, so the empty path is the hive root.
Result<std::vector<std::string_view>> splitKeyPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) {
      std::string_view part = path.substr(start, end - start);
      if (!isValidKeyName(part)) {
        return Error{"key name contains a line break or NUL character"};
      }
      if (parts.size() == kMaxKeyDepth) return Error{"key path is nested too deeply"};
      parts.push_back(part);
    }
    start = end + 1;
  }
  return parts;
}

// ---------------------------------------------------------------------------------------------
// The tree: maps are keyed by the case-folded name and keep the first spelling in the entry.

struct RegValue {
  std::string name;
  std::string data;
};

struct RegKey {
  std::string name;
  std::map<std::string, RegValue, std::less<>> values;
  std::map<std::string, std::unique_ptr<RegKey>, std::less<>> subkeys;
};

struct RegTree {
  std::array<RegKey, 2> hives;

  RegKey& root(Hive hive) { return hives[static_cast<std::size_t>(hive)]; }
  const RegKey& root(Hive hive) const { return hives[static_cast<std::size_t>(hive)]; }
};

// Key is RegKey or const RegKey.
template <class Key>
Key* findKey(Key& root, std::span<const std::string_view> parts) {
  Key* key = &root;
  for (std::string_view part : parts) {
    auto it = key->subkeys.find(foldCase(part));
    if (it == key->subkeys.end()) return nullptr;
    key = it->second.get();
  }
  return key;
}

// Returns the key, creating missing ones; sets `created` when anything was added.
RegKey& ensureKey(RegKey& root, const std::vector<std::string_view>& parts, bool& created) {
  RegKey* key = &root;
  for (std::string_view part : parts) {
    auto [it, inserted] = key->subkeys.try_emplace(foldCase(part));
    if (inserted) {
      it->second = std::make_unique<RegKey>();
      it->second->name = std::string(part);
      created = true;
    }
    key = it->second.get();
  }
  return *key;
}

// Sets a value, keeping the spelling of an existing name; returns whether anything changed.
bool setValue(RegKey& key, std::string_view name, std::string_view data) {
  auto [it, inserted] = key.values.try_emplace(foldCase(name), RegValue{std::string(name), {}});
  if (!inserted && it->second.data == data) return false;
  it->second.data = std::string(data);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Reading the text

std::string_view trimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::optional<char> unescape(char letter) {
  for (auto [raw, code] : kEscapes) {
    if (code == letter) return raw;
  }
  return std::nullopt;
}

// Reads the quoted string at the start of `text` and advances past its closing quote.
std::optional<std::string> takeQuoted(std::string_view& text) {
  if (text.empty() || text.front() != '"') return std::nullopt;
  std::string result;
  for (std::size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      text.remove_prefix(i + 1);
      return result;
    }
    if (c == '\\') {
      if (++i == text.size()) return std::nullopt;
      std::optional<char> raw = unescape(text[i]);
      if (!raw) return std::nullopt;
      c = *raw;
    }
    result.push_back(c);
  }
  return std::nullopt;  // no closing quote: a truncated line
}

struct ParsedStore {
  RegTree tree;
  // Some of the text was skipped, so writing the tree back would lose it.
  bool lossy = false;
};

class StoreParser {
 public:
  ParsedStore parse(std::string_view text) {
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
    bool firstLine = true;
    while (!text.empty()) {
      std::size_t end = text.find('\n');
      std::string_view line = trimBlanks(text.substr(0, end));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (firstLine && parseFormatLine(line)) {
        firstLine = false;
        continue;
      }
      if (firstLine && !line.empty()) m_result.lossy = true;  // not our header
      firstLine = firstLine && line.empty();
      if (!parseLine(line)) m_result.lossy = true;
    }
    return std::move(m_result);
  }

 private:
  bool parseFormatLine(std::string_view line) {
    if (line.substr(0, kFormatTag.size()) != kFormatTag) return false;
    // A newer version may say things this reader skips, so a rewrite keeps a copy.
    if (trimBlanks(line.substr(kFormatTag.size())) != kFormatVersion) m_result.lossy = true;
    return true;
  }

  bool parseLine(std::string_view line) {
    if (line.empty() || line.front() == ';') return true;
    if (line.front() == '[') return parseSection(line);
    return parseValue(line);
  }

  bool parseSection(std::string_view line) {
    m_section = nullptr;
    if (line.size() < 2 || line.back() != ']') return false;
    std::string_view path = line.substr(1, line.size() - 2);
    std::size_t slash = path.find('\\');
    std::optional<Hive> hive = hiveNamed(path.substr(0, slash));
    if (!hive) return false;
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash);
    auto parts = splitKeyPath(rest);
    if (!parts) return false;
    bool created = false;
    m_section = &ensureKey(m_result.tree.root(*hive), *parts, created);
    return true;
  }

  bool parseValue(std::string_view line) {
    if (!m_section) return false;
    std::optional<std::string> name;
    if (line.front() == '@') {
      name.emplace();
      line.remove_prefix(1);
    } else {
      name = takeQuoted(line);
    }
    line = trimBlanks(line);
    if (!name || line.empty() || line.front() != '=') return false;
    line = trimBlanks(line.substr(1));
    std::optional<std::string> data = takeQuoted(line);
    if (!data || !trimBlanks(line).empty()) return false;
    setValue(*m_section, *name, *data);
    return true;
  }

  static std::optional<Hive> hiveNamed(std::string_view name) {
    std::string folded = foldCase(name);
    for (std::size_t i = 0; i < kHiveNames.size(); ++i) {
      if (folded == foldCase(kHiveNames[i])) return static_cast<Hive>(i);
    }
    return std::nullopt;
  }

  ParsedStore m_result;
  RegKey* m_section = nullptr;  // the key the value lines belong to; null after a bad section
};

// ---------------------------------------------------------------------------------------------
// Writing the text

void appendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    auto escape = std::find_if(kEscapes.begin(), kEscapes.end(),
                               [c](const auto& entry) { return entry.first == c; });
    if (escape != kEscapes.end()) {
      out.push_back('\\');
      c = escape->second;
    }
    out.push_back(c);
  }
  out.push_back('"');
}

// Writes `key` (whose full path is `path`) and everything below it.
void appendKey(std::string& out, const RegKey& key, std::string& path, bool isHiveRoot) {
  bool implied = key.values.empty() && (isHiveRoot || !key.subkeys.empty());
  if (!implied) {
    out.append("\n[").append(path).append("]\n");
    for (const auto& [folded, value] : key.values) {
      if (value.name.empty()) {
        out.push_back('@');
      } else {
        appendQuoted(out, value.name);
      }
      out.push_back('=');
      appendQuoted(out, value.data);
      out.push_back('\n');
    }
  }
  for (const auto& [folded, subkey] : key.subkeys) {
    std::size_t length = path.size();
    path.append("\\").append(subkey->name);
    appendKey(out, *subkey, path, false);
    path.resize(length);
  }
}

std::string serializeStore(const RegTree& tree) {
  std::string out;
  out.append(kFormatTag).append(" ").append(kFormatVersion).append("\n");
  for (std::size_t i = 0; i < kHiveNames.size(); ++i) {
    std::string path(kHiveNames[i]);
    appendKey(out, tree.hives[i], path, true);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Files

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : m_fd(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  UniqueFd& operator=(UniqueFd&&) = delete;
  UniqueFd(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return m_fd; }
  int release() { return std::exchange(m_fd, -1); }
  void reset() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd;
};

Error fileError(std::string_view action, const fs::path& path, int err) {
  return Error{"registry: cannot " + std::string(action) + " " + path.string() + ": " +
               std::generic_category().message(err)};
}

struct FileText {
  std::string text;
  std::optional<mode_t> mode;  // set when the file exists
};

Result<FileText> readWholeFile(const fs::path& file) {
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return FileText{};
    return fileError("open", file, errno);
  }
  FileText result;
  result.mode = kNewFileMode;
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0) {
    result.mode = info.st_mode & 07777;
    if (info.st_size > 0) result.text.reserve(static_cast<std::size_t>(info.st_size));
  }
  std::array<char, 65536> buffer{};
  for (;;) {
    ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fileError("read", file, errno);
    if (got == 0) return result;
    result.text.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

ParsedStore loadStore(const fs::path& file) {
  Result<FileText> loaded = readWholeFile(file);
  if (!loaded) return {};  // the read calls have no error channel: unreadable reads as empty
  return StoreParser().parse(loaded->text);
}

Status writeAll(int fd, std::string_view data, const fs::path& path) {
  while (!data.empty()) {
    ssize_t done = ::write(fd, data.data(), data.size());
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return fileError("write", path, errno);
    data.remove_prefix(static_cast<std::size_t>(done));
  }
  return success();
}

fs::path siblingPath(const fs::path& file, std::string_view suffix) {
  fs::path sibling = file;
  sibling += std::string(suffix);
  return sibling;
}

fs::path uniqueTempPath(const fs::path& file) {
  static std::atomic<unsigned> counter{0};
  return siblingPath(file, ".tmp-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter.fetch_add(1)));
}

// `mode` is that of the file being replaced, kept even where the umask would narrow it.
Status writeNewFile(const fs::path& path, std::string_view contents, std::optional<mode_t> mode) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
  if (fd.get() < 0) return fileError("create", path, errno);
  if (mode && ::fchmod(fd.get(), *mode) != 0) {
    return fileError("set the mode of", path, errno);
  }
  if (Status written = writeAll(fd.get(), contents, path); !written) return written;
  if (::fsync(fd.get()) != 0) return fileError("sync", path, errno);
  if (::close(fd.release()) != 0) return fileError("close", path, errno);
  return success();
}

// Best effort: makes the rename itself durable. The new contents are already synced.
void syncDirectory(const fs::path& dir) {
  UniqueFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// Replaces `file` with `contents` so that a reader sees either the old or the new text whole.
Status replaceFile(const fs::path& file, std::string_view contents, std::optional<mode_t> mode) {
  fs::path temp = uniqueTempPath(file);
  Status written = writeNewFile(temp, contents, mode);
  if (written && ::rename(temp.c_str(), file.c_str()) != 0) {
    written = fileError("replace", file, errno);
  }
  if (!written) {
    ::unlink(temp.c_str());
    return written;
  }
  syncDirectory(file.parent_path());
  return success();
}

std::string utcTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  std::array<char, 32> text{};
  std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
  return std::string(text.data(), length);
}

// Keeps the current file as <file>.corrupt-<time>: a hard link costs nothing and survives the
// rename over the store; a copy serves file systems without links.
Status keepCorruptCopy(const fs::path& file) {
  std::string base = ".corrupt-" + utcTimestamp();
  for (int attempt = 0; attempt < kMaxBackupNameAttempts; ++attempt) {
    fs::path backup =
        siblingPath(file, attempt == 0 ? base : base + "-" + std::to_string(attempt));
    if (::link(file.c_str(), backup.c_str()) == 0) return success();
    if (errno == EEXIST) continue;
    std::error_code error;
    if (fs::copy_file(file, backup, fs::copy_options::none, error)) return success();
    if (error == std::errc::file_exists) continue;
    return fileError("keep a copy of the damaged store as", backup, error.value());
  }
  return Error{"registry: cannot find a free name to keep a copy of " + file.string()};
}

// Holds an exclusive flock on the lock file beside the store until destroyed.
Result<UniqueFd> lockStore(const fs::path& file) {
  fs::path lockPath = siblingPath(file, ".lock");
  UniqueFd fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kNewFileMode));
  if (fd.get() < 0) return fileError("open the lock file", lockPath, errno);
  while (::flock(fd.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return fileError("lock", lockPath, errno);
  }
  return fd;
}

// Applies `mutate` to the current contents under the lock and writes the result back when it
// reports a change. Re-reading under the lock keeps changes by other programs.
Status changeStore(const fs::path& file, const std::function<bool(RegTree&)>& mutate) {
  if (fs::path dir = file.parent_path(); !dir.empty()) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) return fileError("create the folder", dir, error.value());
  }
  Result<UniqueFd> lock = lockStore(file);
  if (!lock) return lock.error();
  Result<FileText> loaded = readWholeFile(file);
  if (!loaded) return loaded.error();  // never overwrite what could not be read
  ParsedStore store = StoreParser().parse(loaded->text);
  if (!mutate(store.tree)) return success();
  if (store.lossy) {
    if (Status kept = keepCorruptCopy(file); !kept) return kept;
  }
  return replaceFile(file, serializeStore(store.tree), loaded->mode);
}

Result<std::vector<std::string_view>> splitForChange(std::string_view keyPath) {
  auto parts = splitKeyPath(keyPath);
  if (!parts) {
    return Error{"registry: invalid key path \"" + std::string(keyPath) +
                 "\": " + parts.error().message};
  }
  return parts;
}

const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

fs::path homeDirectory() {
  if (const char* home = nonEmptyEnv("HOME")) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

}  // namespace

fs::path defaultRegistryFile() {
  if (const char* file = nonEmptyEnv("OMR_REGISTRY_FILE")) return file;
  // Relative XDG paths are to be ignored, as the base-directory convention says.
  if (const char* config = nonEmptyEnv("XDG_CONFIG_HOME"); config && *config == '/') {
    return fs::path(config) / "omr" / "registry";
  }
  return homeDirectory() / ".config" / "omr" / "registry";
}

RegistryStore::RegistryStore(fs::path file) : m_file(std::move(file)) {}

std::optional<std::string> RegistryStore::read(Hive hive, std::string_view keyPath,
                                               std::string_view valueName) const {
  auto parts = splitKeyPath(keyPath);
  if (!parts) return std::nullopt;
  ParsedStore store = loadStore(m_file);
  const RegKey* key = findKey(store.tree.root(hive), *parts);
  if (!key) return std::nullopt;
  auto it = key->values.find(foldCase(valueName));
  if (it == key->values.end()) return std::nullopt;
  return std::move(it->second.data);
}

bool RegistryStore::keyExists(Hive hive, std::string_view keyPath) const {
  auto parts = splitKeyPath(keyPath);
  if (!parts) return false;
  ParsedStore store = loadStore(m_file);
  return findKey(store.tree.root(hive), *parts) != nullptr;
}

std::vector<std::string> RegistryStore::valueNames(Hive hive, std::string_view keyPath) const {
  std::vector<std::string> names;
  auto parts = splitKeyPath(keyPath);
  if (!parts) return names;
  ParsedStore store = loadStore(m_file);
  if (const RegKey* key = findKey(store.tree.root(hive), *parts)) {
    for (const auto& [folded, value] : key->values) names.push_back(value.name);
  }
  return names;
}

std::vector<std::string> RegistryStore::subkeyNames(Hive hive, std::string_view keyPath) const {
  std::vector<std::string> names;
  auto parts = splitKeyPath(keyPath);
  if (!parts) return names;
  ParsedStore store = loadStore(m_file);
  if (const RegKey* key = findKey(store.tree.root(hive), *parts)) {
    for (const auto& [folded, subkey] : key->subkeys) names.push_back(subkey->name);
  }
  return names;
}

Status RegistryStore::write(Hive hive, std::string_view keyPath, std::string_view valueName,
                            std::string_view value) {
  auto parts = splitForChange(keyPath);
  if (!parts) return parts.error();
  return changeStore(m_file, [&](RegTree& tree) {
    bool created = false;
    RegKey& key = ensureKey(tree.root(hive), *parts, created);
    return setValue(key, valueName, value) || created;
  });
}

Status RegistryStore::createKey(Hive hive, std::string_view keyPath) {
  auto parts = splitForChange(keyPath);
  if (!parts) return parts.error();
  return changeStore(m_file, [&](RegTree& tree) {
    bool created = false;
    ensureKey(tree.root(hive), *parts, created);
    return created;
  });
}

Status RegistryStore::deleteValue(Hive hive, std::string_view keyPath,
                                  std::string_view valueName) {
  // Checked without the lock first so that removing nothing creates no folder or lock file.
  if (!read(hive, keyPath, valueName)) return success();
  auto parts = splitKeyPath(keyPath);
  return changeStore(m_file, [&](RegTree& tree) {
    RegKey* key = findKey(tree.root(hive), *parts);
    return key != nullptr && key->values.erase(foldCase(valueName)) > 0;
  });
}

Status RegistryStore::deleteKey(Hive hive, std::string_view keyPath) {
  auto parts = splitKeyPath(keyPath);
  if (parts && parts->empty()) {
    return Error{"registry: the root of a hive cannot be deleted"};
  }
  if (!parts || !keyExists(hive, keyPath)) return success();
  return changeStore(m_file, [&](RegTree& tree) {
    RegKey* parent = findKey(tree.root(hive), std::span(*parts).first(parts->size() - 1));
    return parent != nullptr && parent->subkeys.erase(foldCase(parts->back())) > 0;
  });
}

}  // namespace omr::platform
