// Feeds arbitrary bytes to the registry store as its file, then checks that one write lands,
// reads back, and leaves every value the damaged file had readable as before.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/platform/Registry.h"

namespace {

namespace fs = std::filesystem;
using omr::platform::Hive;
using omr::platform::RegistryStore;

// Bounds on the walk over the parsed tree: each call re-reads the file.
constexpr std::size_t kMaxKeysWalked = 48;
constexpr std::size_t kMaxValuesCompared = 16;
// How many input bytes shape the written value name, key path and value.
constexpr std::size_t kNameBytes = 8;
constexpr std::size_t kKeyBytes = 12;
constexpr std::size_t kValueBytes = 40;

struct KeyValues {
  std::vector<std::string> names;
  std::vector<std::optional<std::string>> values;  // for the first kMaxValuesCompared names
};
using Snapshot = std::map<std::string, KeyValues>;  // by case-folded "hive|path"

std::string foldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

[[noreturn]] void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "registry fuzz: %s: %.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

KeyValues readKey(const RegistryStore& store, Hive hive, const std::string& path) {
  KeyValues key;
  key.names = store.valueNames(hive, path);
  for (std::size_t i = 0; i < key.names.size() && i < kMaxValuesCompared; ++i) {
    key.values.push_back(store.read(hive, path, key.names[i]));
  }
  return key;
}

std::string snapshotId(Hive hive, std::string_view path) {
  return (hive == Hive::CurrentUser ? "U|" : "C|") + foldCase(path);
}

// Breadth-first over the first kMaxKeysWalked keys of both hives.
Snapshot takeSnapshot(const RegistryStore& store) {
  Snapshot snapshot;
  for (Hive hive : {Hive::CurrentUser, Hive::ClassesRoot}) {
    std::vector<std::string> pending = {""};
    for (std::size_t next = 0; next < pending.size() && snapshot.size() < kMaxKeysWalked;
         ++next) {
      std::string path = pending[next];
      snapshot[snapshotId(hive, path)] = readKey(store, hive, path);
      for (const std::string& subkey : store.subkeyNames(hive, path)) {
        pending.push_back(path.empty() ? subkey : path + "\\" + subkey);
      }
    }
  }
  return snapshot;
}

Hive hiveOf(const std::string& id) { return id[0] == 'U' ? Hive::CurrentUser : Hive::ClassesRoot; }

// A normalised key path from input bytes: never empty, no line breaks or NULs.
std::string keyPathFrom(std::string_view bytes) {
  std::string path = "Fuzz";
  std::string part;
  for (char c : bytes) {
    if (c == '\\') {
      if (!part.empty()) path += "\\" + part;
      part.clear();
    } else {
      part.push_back(c == '\n' || c == '\r' || c == '\0' ? '_' : c);
    }
  }
  if (!part.empty()) path += "\\" + part;
  return path;
}

// Like substr, but an offset past the end gives an empty view.
std::string_view slice(std::string_view text, std::size_t offset, std::size_t length) {
  return offset < text.size() ? text.substr(offset, length) : std::string_view();
}

const fs::path& workDir() {
  static const fs::path dir =
      fs::temp_directory_path() / ("omr-registry-fuzz-" + std::to_string(::getpid()));
  return dir;
}

void removeWorkDir() {
  std::error_code ignored;
  fs::remove_all(workDir(), ignored);
}

void prepareWorkDir() {
  static const bool created = [] {
    fs::create_directories(workDir());
    std::atexit(removeWorkDir);
    return true;
  }();
  (void)created;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(workDir())) fs::remove(entry.path(), ignored);
}

void compareWithBefore(const RegistryStore& store, const Snapshot& before,
                       const std::string& writtenId, const std::string& writtenName) {
  for (const auto& [id, old] : before) {
    std::string path = id.substr(2);
    bool written = id == writtenId;
    if (!written && store.valueNames(hiveOf(id), path) != old.names) {
      fail("value names changed under", path);
    }
    for (std::size_t i = 0; i < old.values.size(); ++i) {
      if (written && foldCase(old.names[i]) == foldCase(writtenName)) continue;
      if (store.read(hiveOf(id), path, old.names[i]) != old.values[i]) {
        fail("value changed", old.names[i]);
      }
    }
  }
}

std::size_t corruptCopies() {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator(workDir())) {
    count += entry.path().filename().string().starts_with("registry.corrupt-") ? 1 : 0;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareWorkDir();
  const fs::path file = workDir() / "registry";
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(size));

  RegistryStore store(file);
  const Snapshot before = takeSnapshot(store);

  const std::string name(slice(input, 0, kNameBytes));
  const std::string keyPath = keyPathFrom(slice(input, kNameBytes, kKeyBytes));
  const std::string value(input.substr(input.size() - std::min(input.size(), kValueBytes)));
  if (!store.write(Hive::CurrentUser, keyPath, name, value)) fail("write failed", keyPath);
  if (store.read(Hive::CurrentUser, keyPath, name) != value) fail("read back differs", name);
  compareWithBefore(store, before, snapshotId(Hive::CurrentUser, keyPath), name);

  // What the store wrote must parse without loss: changing it again keeps no damaged copy.
  const std::size_t copies = corruptCopies();
  if (!store.createKey(Hive::ClassesRoot, "Fuzz\\Second")) fail("second write failed", "");
  if (corruptCopies() != copies) fail("rewritten file did not parse cleanly", keyPath);
  return 0;
}
