/*
 * Exercises RegistryStore, a file-backed store of string values under backslash-separated key
 * paths in separate hives, through its public calls only. Each fixture test gets a fresh temporary
 * folder that holds the store file. Most tests open a second store on the same path, so a passing
 * read proves the data went through the file rather than staying in one object. The groups cover
 * escaping and case folding of names, delete rules, stores and threads sharing one file with its
 * lock file, and the default file location taken from environment variables. Further groups cover
 * damaged or newer-format files, which are set aside as corrupt copies on rewrite, and writes that
 * fail partway.
 */
#include "omr/platform/Registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace omr::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Key path shared by many tests; it is given without a hive prefix, and FileIsReadableText shows
// how it appears under its hive in the file.
constexpr std::string_view kParam = "SOFTWARE\\VELMAR\\ovalyn5\\param";

std::string readFile(const fs::path& path) {
  // Binary mode keeps CR and NUL bytes as they are, so comparisons see the exact bytes the store
  // wrote.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, std::string_view text) {
  // The explicit size lets embedded NUL bytes in test data reach the file; a C-string write would
  // stop at the first one.
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted so ElementsAre checks do not depend on the order the directory lists its entries in.
  std::sort(names.begin(), names.end());
  return names;
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // Process id plus a random number keeps parallel runs of the test binary from sharing a
    // folder.
    m_dir = fs::temp_directory_path() /
            ("omr-registry-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    fs::create_directories(m_dir);
    // Only the path is chosen here; no file is created, so every test starts with no store file.
    m_file = m_dir / "registry";
  }
  void TearDown() override {
    // Errors are collected rather than thrown, so a failed cleanup cannot abort the fixture.
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  // Each call makes a new store on the same file, so writing through one and reading through
  // another checks the file itself.
  RegistryStore store() const { return RegistryStore(m_file); }

  fs::path m_dir;
  fs::path m_file;
};

// --- values and names -------------------------------------------------------------------------

TEST_F(RegistryTest, AwkwardValuesSurviveTheFile) {
  // Each value is stored under the name "v" plus its index. The list covers empty text, multi-byte
  // text, quotes, backslashes, three line-break styles, an embedded NUL (length 10 given
  // explicitly), and lines that look like section headers, comments or assignments in the file
  // format.
  const std::vector<std::string> values = {
      "",
      "読取値が保存されていません。本当に閉じてもよろしいですか？",
      "ﾒｿｯﾄﾞ Read",
      "C:\\Program Files\\omr\\layout 1.ini",
      "/home/user/My Sheets/scan 01.jpg",
      "say \"hi\" \\\"",
      "line1\nline2\r\nline3\r",
      std::string("nul\0inside", 10),
      "\\",
      "\"",
      "  padded  ",
      "\t[not a section]",
      "; not a comment",
      "\"=\"",
      "@=\"x\"",
      "ends with backslash\\",
  };
  RegistryStore writer = store();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // ASSERT stops at the first failed write, so the reads below do not report a cascade of
    // mismatches.
    ASSERT_TRUE(writer.write(Hive::CurrentUser, kParam, "v" + std::to_string(i), values[i]));
  }
  RegistryStore reader = store();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The streamed index names the failing value, because the values themselves may not print
    // legibly.
    EXPECT_EQ(reader.read(Hive::CurrentUser, kParam, "v" + std::to_string(i)), values[i])
        << "value " << i;
  }
}

TEST_F(RegistryTest, AwkwardValueAndKeyNamesSurviveTheFile) {
  // Includes a NUL inside a three-byte name, "@" (which the file uses to mark the default value)
  // and a single space.
  const std::vector<std::string> names = {"名前", "with \"quotes\"", "back\\slash", "a=b",
                                          "multi\nline", std::string("n\0l", 3), "@", " "};
  RegistryStore writer = store();
  for (const std::string& name : names) {
    // The key path is built from the name's byte length, so names of equal length share a key. For
    // example, "a=b" and the three-byte NUL name both go to "Key 3]". The trailing bracket probes
    // section-header parsing.
    ASSERT_TRUE(writer.write(Hive::CurrentUser, "Key " + std::to_string(name.size()) + "]", name,
                             "value of " + name));
  }
  // A key segment that starts with "[" and a non-ASCII parent must survive as a section header.
  ASSERT_TRUE(writer.createKey(Hive::CurrentUser, "Software\\日本語 キー\\[odd] name"));
  RegistryStore reader = store();
  for (const std::string& name : names) {
    EXPECT_EQ(reader.read(Hive::CurrentUser, "Key " + std::to_string(name.size()) + "]", name),
              "value of " + name);
  }
  // Only the direct child segment is listed, not the whole remaining path.
  EXPECT_THAT(reader.subkeyNames(Hive::CurrentUser, "Software\\日本語 キー"),
              ElementsAre("[odd] name"));
}

TEST_F(RegistryTest, FileIsReadableText) {
  ASSERT_TRUE(store().write(Hive::CurrentUser, kParam, "txtZeroColor", "128"));
  ASSERT_TRUE(store().write(Hive::CurrentUser, kParam, "", "default"));
  ASSERT_TRUE(store().write(Hive::CurrentUser, kParam, "say", "\"q\"\n"));
  // The expected file has a header line, a blank line before each section, and the hive spelled
  // out in the header. The default value is written as @, names are quoted, and quotes and
  // newlines are escaped. Values are sorted by name with the default first, regardless of write
  // order.
  EXPECT_EQ(readFile(m_file),
            "omr-registry 1\n"
            "\n[HKEY_CURRENT_USER\\SOFTWARE\\VELMAR\\ovalyn5\\param]\n"
            "@=\"default\"\n"
            "\"say\"=\"\\\"q\\\"\\n\"\n"
            "\"txtZeroColor\"=\"128\"\n");
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  RegistryStore registry = store();
  ASSERT_TRUE(registry.write(Hive::CurrentUser, "Software\\Velmar\\Param", "ChkTrans", "1"));
  // The all-uppercase path and name address the same key and value: the value is replaced, but the
  // listings below keep the spelling from the first write.
  ASSERT_TRUE(registry.write(Hive::CurrentUser, "SOFTWARE\\VELMAR\\PARAM", "CHKTRANS", "2"));

  EXPECT_EQ(registry.read(Hive::CurrentUser, "software\\velmar\\param", "chktrans"), "2");
  EXPECT_THAT(registry.valueNames(Hive::CurrentUser, "software\\velmar\\param"),
              ElementsAre("ChkTrans"));
  EXPECT_THAT(registry.subkeyNames(Hive::CurrentUser, "SOFTWARE"), ElementsAre("Velmar"));
  // The empty path lists the hive root's own subkeys.
  EXPECT_THAT(registry.subkeyNames(Hive::CurrentUser, ""), ElementsAre("Software"));
  // Only ASCII letters fold: other scripts compare byte for byte.
  ASSERT_TRUE(registry.write(Hive::CurrentUser, "k", "Ä", "upper"));
  EXPECT_EQ(registry.read(Hive::CurrentUser, "k", "ä"), std::nullopt);
}

TEST_F(RegistryTest, EmptyValueNameIsTheDefaultValue) {
  RegistryStore registry = store();
  // A value that was never written reads as nullopt, not as an empty string.
  EXPECT_EQ(registry.read(Hive::ClassesRoot, "CLSID\\{X}\\InprocServer32", ""), std::nullopt);
  ASSERT_TRUE(registry.write(Hive::ClassesRoot, "CLSID\\{X}\\InprocServer32", "",
                             "/usr/lib/omr/libengine.so"));
  ASSERT_TRUE(registry.write(Hive::ClassesRoot, "CLSID\\{X}\\InprocServer32", "ThreadingModel",
                             "Apartment"));
  // A value really named "@" stays distinct from the default value, even though the file uses @ to
  // mark the default.
  ASSERT_TRUE(registry.write(Hive::ClassesRoot, "CLSID\\{X}\\InprocServer32", "@", "at sign"));

  RegistryStore reader = store();
  EXPECT_EQ(reader.read(Hive::ClassesRoot, "CLSID\\{X}\\InprocServer32", ""),
            "/usr/lib/omr/libengine.so");
  EXPECT_EQ(reader.read(Hive::ClassesRoot, "CLSID\\{X}\\InprocServer32", "@"), "at sign");
  // The listing shows byte order after folding: "" first, then "@" (0x40) before "T" (0x54).
  EXPECT_THAT(reader.valueNames(Hive::ClassesRoot, "CLSID\\{X}\\InprocServer32"),
              ElementsAre("", "@", "ThreadingModel"));
}

TEST_F(RegistryTest, KeyPathsAreNormalisedAndTheEmptyPathIsTheHiveRoot) {
  RegistryStore registry = store();
  // Leading, trailing and doubled backslashes collapse, so this path and "a\\\\\\b\\\\" both mean
  // A\B.
  ASSERT_TRUE(registry.write(Hive::CurrentUser, "\\A\\\\B\\", "v", "1"));
  EXPECT_EQ(registry.read(Hive::CurrentUser, "A\\B", "v"), "1");
  EXPECT_EQ(registry.read(Hive::CurrentUser, "a\\\\\\b\\\\", "v"), "1");

  ASSERT_TRUE(registry.write(Hive::CurrentUser, "", "atRoot", "r"));
  EXPECT_EQ(registry.read(Hive::CurrentUser, "\\", "atRoot"), "r");
  // A hive's root key exists even though nothing was ever written to that hive.
  EXPECT_TRUE(registry.keyExists(Hive::ClassesRoot, ""));
}

TEST_F(RegistryTest, HivesAreSeparate) {
  RegistryStore registry = store();
  ASSERT_TRUE(registry.write(Hive::CurrentUser, "Same", "v", "user"));
  ASSERT_TRUE(registry.write(Hive::ClassesRoot, "Same", "v", "classes"));
  EXPECT_EQ(registry.read(Hive::CurrentUser, "Same", "v"), "user");
  EXPECT_EQ(registry.read(Hive::ClassesRoot, "Same", "v"), "classes");
  ASSERT_TRUE(registry.deleteKey(Hive::CurrentUser, "Same"));
  // Deleting the key in one hive leaves the same path in the other hive untouched.
  EXPECT_EQ(registry.read(Hive::ClassesRoot, "Same", "v"), "classes");
}

TEST_F(RegistryTest, CreatedKeysExistWithoutValues) {
  // createKey also creates missing parents: CLSID below exists only as an ancestor of this path.
  ASSERT_TRUE(store().createKey(Hive::ClassesRoot, "CLSID\\{A}\\ProgID"));
  ASSERT_TRUE(store().createKey(Hive::ClassesRoot, "Empty"));
  ASSERT_TRUE(store().write(Hive::ClassesRoot, "CLSID\\{A}", "", "Engine"));

  RegistryStore reader = store();
  EXPECT_TRUE(reader.keyExists(Hive::ClassesRoot, "CLSID"));
  EXPECT_TRUE(reader.keyExists(Hive::ClassesRoot, "clsid\\{a}\\progid"));
  EXPECT_TRUE(reader.keyExists(Hive::ClassesRoot, "Empty"));
  EXPECT_FALSE(reader.keyExists(Hive::ClassesRoot, "Missing"));
  EXPECT_FALSE(reader.keyExists(Hive::CurrentUser, "Empty"));
  // Root subkeys are listed in name order.
  EXPECT_THAT(reader.subkeyNames(Hive::ClassesRoot, ""), ElementsAre("CLSID", "Empty"));
  EXPECT_THAT(reader.valueNames(Hive::ClassesRoot, "Empty"), IsEmpty());
}

TEST_F(RegistryTest, InvalidKeyNamesAreRefused) {
  RegistryStore registry = store();
  // CR, LF and NUL are refused in key paths, even though values and value names may contain them.
  for (std::string bad : {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3)}) {
    Status written = registry.write(Hive::CurrentUser, bad, "v", "x");
    ASSERT_FALSE(written);
    EXPECT_THAT(written.error().message, HasSubstr("invalid key path"));
    EXPECT_FALSE(registry.createKey(Hive::CurrentUser, bad));
    EXPECT_EQ(registry.read(Hive::CurrentUser, bad, "v"), std::nullopt);
    // Deleting an invalid path succeeds, the same as deleting a key that does not exist.
    EXPECT_TRUE(registry.deleteKey(Hive::CurrentUser, bad));
  }
  std::string tooDeep;
  // 600 nested segments exceed the store's nesting limit.
  for (int i = 0; i < 600; ++i) tooDeep += "k\\";
  EXPECT_FALSE(registry.createKey(Hive::CurrentUser, tooDeep));
  // None of the refused calls left a store file behind.
  EXPECT_FALSE(fs::exists(m_file));
}

TEST_F(RegistryTest, RewriteKeepsTheFileModeWhateverTheUmask) {
  // The mode is 0644. Under umask 077 a freshly created file would lose group and other read, so
  // getting 0644 back proves the rewrite carries over the old file's mode.
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write |
                         fs::perms::group_read | fs::perms::others_read;
  ASSERT_TRUE(store().write(Hive::CurrentUser, kParam, "a", "1"));
  fs::permissions(m_file, mode);
  // umask is process-wide, so it is restored before any assertion can end the test early.
  const mode_t oldMask = ::umask(077);
  Status written = store().write(Hive::CurrentUser, kParam, "a", "2");
  ::umask(oldMask);
  ASSERT_TRUE(written);
  EXPECT_EQ(fs::status(m_file).permissions(), mode);
}

// --- deleting ---------------------------------------------------------------------------------

TEST_F(RegistryTest, DeleteValueRemovesOnlyThatValue) {
  RegistryStore registry = store();
  ASSERT_TRUE(registry.write(Hive::CurrentUser, kParam, "a", "1"));
  ASSERT_TRUE(registry.write(Hive::CurrentUser, kParam, "b", "2"));
  ASSERT_TRUE(registry.write(Hive::CurrentUser, kParam, "", "d"));
  // "A" matches the value written as "a", since value names fold ASCII case.
  ASSERT_TRUE(registry.deleteValue(Hive::CurrentUser, kParam, "A"));
  ASSERT_TRUE(registry.deleteValue(Hive::CurrentUser, kParam, ""));

  EXPECT_EQ(registry.read(Hive::CurrentUser, kParam, "a"), std::nullopt);
  EXPECT_EQ(registry.read(Hive::CurrentUser, kParam, ""), std::nullopt);
  EXPECT_THAT(registry.valueNames(Hive::CurrentUser, kParam), ElementsAre("b"));
  // The key stays even when its last value goes.
  ASSERT_TRUE(registry.deleteValue(Hive::CurrentUser, kParam, "b"));
  EXPECT_TRUE(registry.keyExists(Hive::CurrentUser, kParam));
}

TEST_F(RegistryTest, DeleteKeyRemovesItsValuesAndSubkeys) {
  RegistryStore registry = store();
  ASSERT_TRUE(registry.write(Hive::ClassesRoot, "CLSID\\{A}", "", "Engine"));
  ASSERT_TRUE(registry.write(Hive::ClassesRoot, "CLSID\\{A}\\InprocServer32", "", "/lib.so"));
  ASSERT_TRUE(registry.createKey(Hive::ClassesRoot, "CLSID\\{A}\\ProgID"));
  ASSERT_TRUE(registry.createKey(Hive::ClassesRoot, "CLSID\\{B}"));

  // A lower-case path removes the mixed-case key together with its values and whole subtree.
  ASSERT_TRUE(registry.deleteKey(Hive::ClassesRoot, "clsid\\{a}"));
  RegistryStore reader = store();
  EXPECT_FALSE(reader.keyExists(Hive::ClassesRoot, "CLSID\\{A}"));
  EXPECT_FALSE(reader.keyExists(Hive::ClassesRoot, "CLSID\\{A}\\InprocServer32"));
  EXPECT_EQ(reader.read(Hive::ClassesRoot, "CLSID\\{A}\\InprocServer32", ""), std::nullopt);
  EXPECT_THAT(reader.subkeyNames(Hive::ClassesRoot, "CLSID"), ElementsAre("{B}"));

  // The parent survives when its last subkey goes.
  ASSERT_TRUE(registry.deleteKey(Hive::ClassesRoot, "CLSID\\{B}"));
  // reader was opened before these deletes and still sees them, because each call consults the
  // file.
  EXPECT_TRUE(reader.keyExists(Hive::ClassesRoot, "CLSID"));
  EXPECT_THAT(reader.subkeyNames(Hive::ClassesRoot, "CLSID"), IsEmpty());
}

TEST_F(RegistryTest, DeletingWhatIsMissingSucceedsAndWritesNothing) {
  // None of these folders exist yet.
  fs::path nested = m_dir / "not" / "yet" / "registry";
  RegistryStore registry(nested);
  EXPECT_TRUE(registry.deleteValue(Hive::CurrentUser, kParam, "x"));
  EXPECT_TRUE(registry.deleteKey(Hive::CurrentUser, kParam));
  // Deleting from a store that has no file creates neither the file nor its folders.
  EXPECT_FALSE(fs::exists(m_dir / "not"));

  ASSERT_TRUE(registry.createKey(Hive::CurrentUser, "A"));
  EXPECT_TRUE(registry.deleteValue(Hive::CurrentUser, "A", "missing"));
  // Deleting a missing subkey leaves its existing parent in place.
  EXPECT_TRUE(registry.deleteKey(Hive::CurrentUser, "A\\missing"));
  EXPECT_TRUE(registry.keyExists(Hive::CurrentUser, "A"));
}

TEST_F(RegistryTest, TheHiveRootCannotBeDeleted) {
  RegistryStore registry = store();
  ASSERT_TRUE(registry.write(Hive::CurrentUser, "A", "v", "1"));
  EXPECT_FALSE(registry.deleteKey(Hive::CurrentUser, ""));
  // "\\\\" normalises to the empty path, so it is refused in the same way as "".
  EXPECT_FALSE(registry.deleteKey(Hive::CurrentUser, "\\\\"));
  EXPECT_EQ(registry.read(Hive::CurrentUser, "A", "v"), "1");
}

// --- sharing the file -------------------------------------------------------------------------

TEST_F(RegistryTest, TwoStoresOnOneFileSeeEachOthersWrites) {
  // Neither store caches data between calls: each call sees the other's most recent writes.
  RegistryStore first = store();
  RegistryStore second = store();
  ASSERT_TRUE(first.write(Hive::CurrentUser, kParam, "a", "1"));
  EXPECT_EQ(second.read(Hive::CurrentUser, kParam, "a"), "1");
  ASSERT_TRUE(second.write(Hive::CurrentUser, kParam, "b", "2"));
  ASSERT_TRUE(second.write(Hive::CurrentUser, kParam, "a", "changed"));
  EXPECT_EQ(first.read(Hive::CurrentUser, kParam, "a"), "changed");
  EXPECT_EQ(first.read(Hive::CurrentUser, kParam, "b"), "2");
  ASSERT_TRUE(first.deleteKey(Hive::CurrentUser, kParam));
  EXPECT_FALSE(second.keyExists(Hive::CurrentUser, kParam));
}

// Four threads, each with its own store, write 25 distinct names apiece to one key. Getting all
// 100 back shows that each read-modify-write was serialised and no write overwrote another's.
TEST_F(RegistryTest, ConcurrentWritersLoseNoUpdate) {
  constexpr int kWriters = 4;
  constexpr int kWritesEach = 25;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([this, w] {
      RegistryStore own(m_file);
      for (int i = 0; i < kWritesEach; ++i) {
        std::string name = "w" + std::to_string(w) + "-" + std::to_string(i);
        EXPECT_TRUE(own.write(Hive::CurrentUser, kParam, name, name));
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(store().valueNames(Hive::CurrentUser, kParam).size(),
            static_cast<std::size_t>(kWriters * kWritesEach));
  // Only the store and its lock file remain: no temporary file is left behind.
  EXPECT_THAT(filesIn(m_dir), ElementsAre("registry", "registry.lock"));
}

// --- where the file lives ---------------------------------------------------------------------

class ScopedEnv {
 public:
  // The current value is saved at construction so the destructor can restore the environment, or
  // remove the variable, for later tests.
  explicit ScopedEnv(const char* name) : m_name(name) {
    if (const char* value = std::getenv(name)) m_saved = value;
  }
  ~ScopedEnv() {
    if (m_saved) {
      ::setenv(m_name, m_saved->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }
  // nullptr removes the variable, which is a different case from setting it to "".
  void set(const char* value) {
    if (value) {
      ::setenv(m_name, value, 1);
    } else {
      ::unsetenv(m_name);
    }
  }

 private:
  // Points at the caller's string, which must outlive this object.
  const char* m_name;
  std::optional<std::string> m_saved;
};

TEST(DefaultRegistryFile, FollowsTheEnvironment) {
  struct Case {
    const char* storeFile;
    const char* configHome;
    const char* home;
    const char* expected;
  };
  // OMR_REGISTRY_FILE wins when it is non-empty. Otherwise an empty, unset or relative
  // XDG_CONFIG_HOME falls back to HOME/.config; an absolute one gives
  // XDG_CONFIG_HOME/omr/registry.
  const Case cases[] = {
      {"/srv/reg/store", "/xdg", "/home/u", "/srv/reg/store"},
      {"", "/xdg", "/home/u", "/xdg/omr/registry"},
      {nullptr, "/xdg", "/home/u", "/xdg/omr/registry"},
      {nullptr, "", "/home/u", "/home/u/.config/omr/registry"},
      {nullptr, nullptr, "/home/u", "/home/u/.config/omr/registry"},
      {nullptr, "relative/xdg", "/home/u", "/home/u/.config/omr/registry"},
  };
  // Declared outside the loop so all three variables return to their outer values after the last
  // case.
  ScopedEnv storeFile("OMR_REGISTRY_FILE");
  ScopedEnv configHome("XDG_CONFIG_HOME");
  ScopedEnv home("HOME");
  for (const Case& c : cases) {
    storeFile.set(c.storeFile);
    configHome.set(c.configHome);
    home.set(c.home);
    EXPECT_EQ(defaultRegistryFile(), fs::path(c.expected))
        << "OMR_REGISTRY_FILE=" << (c.storeFile ? c.storeFile : "(unset)")
        << " XDG_CONFIG_HOME=" << (c.configHome ? c.configHome : "(unset)");
  }
}

TEST_F(RegistryTest, FirstWriteCreatesTheFolders) {
  ScopedEnv storeFile("OMR_REGISTRY_FILE");
  ScopedEnv configHome("XDG_CONFIG_HOME");
  storeFile.set(nullptr);
  configHome.set((m_dir / "config").c_str());
  // A default-constructed store takes its path from the environment set just above.
  RegistryStore registry;
  EXPECT_EQ(registry.file(), m_dir / "config" / "omr" / "registry");
  // Reading before any file exists gives nullopt without creating anything.
  EXPECT_EQ(registry.read(Hive::CurrentUser, kParam, "a"), std::nullopt);
  // The first write creates the missing config/omr folders.
  ASSERT_TRUE(registry.write(Hive::CurrentUser, kParam, "a", "1"));
  EXPECT_EQ(RegistryStore(m_dir / "config" / "omr" / "registry")
                .read(Hive::CurrentUser, kParam, "a"),
            "1");
}

// --- damaged files ----------------------------------------------------------------------------

std::vector<fs::path> corruptCopies(const fs::path& dir) {
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Only the name prefix is checked; the suffix the store appends is left free.
    if (entry.path().filename().string().starts_with("registry.corrupt-")) {
      copies.push_back(entry.path());
    }
  }
  return copies;
}

TEST_F(RegistryTest, UnparsableFileReadsEmptyAndIsKeptAsideWhenRewritten) {
  // The length is given explicitly so the whole byte string is written, including its leading zero
  // byte.
  const std::string garbage("\x00\xff\xfe garbage \x01[[[\n\"unterminated\n=\n", 32);
  writeFile(m_file, garbage);
  RegistryStore registry = store();
  // An unparsable file reads as an empty store rather than failing.
  EXPECT_THAT(registry.subkeyNames(Hive::CurrentUser, ""), IsEmpty());
  EXPECT_EQ(registry.read(Hive::CurrentUser, kParam, "a"), std::nullopt);

  // The rewrite first copies the old bytes to one corrupt copy, then writes a fresh file starting
  // with the header.
  ASSERT_TRUE(registry.write(Hive::CurrentUser, kParam, "a", "1"));
  EXPECT_EQ(registry.read(Hive::CurrentUser, kParam, "a"), "1");
  EXPECT_THAT(readFile(m_file), StartsWith("omr-registry 1\n"));
  std::vector<fs::path> copies = corruptCopies(m_dir);
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_EQ(readFile(copies[0]), garbage);

  // The rewritten file is clean, so later writes keep no further copies.
  ASSERT_TRUE(registry.write(Hive::CurrentUser, kParam, "b", "2"));
  EXPECT_EQ(corruptCopies(m_dir).size(), 1U);
}

TEST_F(RegistryTest, DamagedFileReadsWhatItCan) {
  // CRLF endings, comments, and spaces around "=" or at line end are tolerated. A garbage line, or
  // a value with the unknown escape \q, is skipped without ending its section. A section with an
  // unknown hive or no closing bracket drops values until the next header. Hive names fold case,
  // and a final value missing its closing quote is dropped.
  writeFile(m_file,
            "omr-registry 1\r\n"
            "; a comment\r\n"
            "[HKEY_CURRENT_USER\\Good]\r\n"
            "\"a\" = \"1\"  \r\n"
            "garbage line\r\n"
            "\"bad\"=\"\\q\"\r\n"
            "\"b\"=\"2\"\r\n"
            "[HKEY_NOWHERE\\Lost]\r\n"
            "\"lost\"=\"x\"\r\n"
            "[HKEY_CURRENT_USER\\Broken\r\n"
            "\"lost too\"=\"x\"\r\n"
            "[hkey_classes_root\\Good]\r\n"
            "@=\"root default\"\r\n"
            "\"truncated\"=\"no end");
  RegistryStore registry = store();
  EXPECT_THAT(registry.valueNames(Hive::CurrentUser, "Good"), ElementsAre("a", "b"));
  EXPECT_EQ(registry.read(Hive::CurrentUser, "Good", "a"), "1");
  EXPECT_EQ(registry.read(Hive::CurrentUser, "Good", "b"), "2");
  // The header with no closing bracket never becomes a key.
  EXPECT_THAT(registry.subkeyNames(Hive::CurrentUser, ""), ElementsAre("Good"));
  EXPECT_EQ(registry.read(Hive::ClassesRoot, "Good", ""), "root default");
  EXPECT_EQ(registry.read(Hive::ClassesRoot, "Good", "truncated"), std::nullopt);

  ASSERT_TRUE(registry.write(Hive::CurrentUser, "Good", "c", "3"));
  // Because the file held damaged lines, the rewrite keeps exactly one copy of it.
  EXPECT_EQ(corruptCopies(m_dir).size(), 1U);
  EXPECT_THAT(store().valueNames(Hive::CurrentUser, "Good"), ElementsAre("a", "b", "c"));
}

TEST_F(RegistryTest, HandEditedFileWithoutHeaderOrWithByteOrderMarkReads) {
  // A UTF-8 byte order mark before the header is accepted.
  writeFile(m_file, "\xEF\xBB\xBFomr-registry 1\n[HKEY_CURRENT_USER\\K]\n\"v\"=\"bom\"\n");
  EXPECT_EQ(store().read(Hive::CurrentUser, "K", "v"), "bom");
  ASSERT_TRUE(store().write(Hive::CurrentUser, "K", "w", "1"));
  // Such a file counts as clean, so the rewrite sets nothing aside.
  EXPECT_THAT(corruptCopies(m_dir), IsEmpty());

  // A file without a header line still reads.
  writeFile(m_file, "[HKEY_CURRENT_USER\\K]\n\"v\"=\"no header\"\n");
  EXPECT_EQ(store().read(Hive::CurrentUser, "K", "v"), "no header");
}

TEST_F(RegistryTest, NewerFormatVersionReadsAndIsKeptAsideWhenRewritten) {
  // A header with a version other than 1 is still read line by line, and a line it cannot take is
  // skipped.
  writeFile(m_file, "omr-registry 2\n[HKEY_CURRENT_USER\\K]\n\"v\"=\"1\"\n\"t\"=dword:1\n");
  EXPECT_EQ(store().read(Hive::CurrentUser, "K", "v"), "1");
  ASSERT_TRUE(store().write(Hive::CurrentUser, "K", "w", "2"));
  // The rewrite replaces the newer-format file, so the original is kept aside first.
  EXPECT_EQ(corruptCopies(m_dir).size(), 1U);
  EXPECT_EQ(store().read(Hive::CurrentUser, "K", "v"), "1");
}

TEST_F(RegistryTest, HugeFileReadsInLinearTime) {
  // Quadratic handling of either shape would take minutes.
  constexpr int kValues = 200000;
  constexpr int kKeys = 50000;
  // 200000 values under one key and 50000 sibling keys test both wide shapes.
  std::string text = "omr-registry 1\n[HKEY_CURRENT_USER\\Many]\n";
  for (int i = 0; i < kValues; ++i) {
    text += "\"value" + std::to_string(i) + "\"=\"" + std::to_string(i) + "\"\n";
  }
  for (int i = 0; i < kKeys; ++i) text += "[HKEY_CURRENT_USER\\Keys\\k" + std::to_string(i) + "]\n";
  // A million backslashes collapse to a single separator, so this section is simply Deep.
  text += "[HKEY_CURRENT_USER" + std::string(1000000, '\\') + "Deep]\n";
  std::string deep = "[HKEY_CURRENT_USER";
  // 200000 nested segments, far past the nesting limit; this whole section is refused.
  for (int i = 0; i < 200000; ++i) deep += "\\d";
  text += deep + "]\n";
  writeFile(m_file, text);

  RegistryStore registry = store();
  // An upper-case name finds the last value written, which also exercises lookup at this size.
  EXPECT_EQ(registry.read(Hive::CurrentUser, "Many", "VALUE199999"), "199999");
  EXPECT_EQ(registry.subkeyNames(Hive::CurrentUser, "Keys").size(),
            static_cast<std::size_t>(kKeys));
  EXPECT_TRUE(registry.keyExists(Hive::CurrentUser, "Deep"));
  EXPECT_FALSE(registry.keyExists(Hive::CurrentUser, "d"));  // deeper than a key may nest
  ASSERT_TRUE(registry.write(Hive::CurrentUser, "Many", "value0", "changed"));
  EXPECT_EQ(registry.read(Hive::CurrentUser, "Many", "value0"), "changed");
  EXPECT_EQ(registry.valueNames(Hive::CurrentUser, "Many").size(),
            static_cast<std::size_t>(kValues));
}

// --- failed writes ----------------------------------------------------------------------------

TEST_F(RegistryTest, WriteUnderARegularFileFailsWithThePath) {
  // The store's parent folder would have to be this regular file, so creating the folder fails.
  writeFile(m_dir / "plain", "not a folder");
  RegistryStore registry(m_dir / "plain" / "registry");
  Status written = registry.write(Hive::CurrentUser, kParam, "a", "1");
  ASSERT_FALSE(written);
  EXPECT_THAT(written.error().message, HasSubstr((m_dir / "plain").string()));
  // The failed write left the regular file untouched.
  EXPECT_EQ(readFile(m_dir / "plain"), "not a folder");
}

TEST_F(RegistryTest, FailedLockLeavesTheStoreWhole) {
  ASSERT_TRUE(store().write(Hive::CurrentUser, kParam, "a", "old"));
  const std::string before = readFile(m_file);
  // A directory at the lock path cannot be opened as the lock, so the write must fail before
  // touching the store.
  fs::remove(m_dir / "registry.lock");
  fs::create_directory(m_dir / "registry.lock");

  Status written = store().write(Hive::CurrentUser, kParam, "a", "new");
  ASSERT_FALSE(written);
  EXPECT_THAT(written.error().message, HasSubstr("registry.lock"));
  EXPECT_EQ(readFile(m_file), before);
}

// Makes every write past `limit` bytes fail with EFBIG, even for root.
class ScopedFileSizeLimit {
 public:
  // SIGXFSZ is ignored first, so a write past the limit returns EFBIG instead of killing the
  // process. Only the soft limit is lowered, so the destructor can raise it back.
  explicit ScopedFileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = m_saved;
    limited.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_oldHandler);
  }

 private:
  rlimit m_saved{};
  // Saved so the destructor can reinstate whatever handler was set before.
  void (*m_oldHandler)(int);
};

TEST_F(RegistryTest, FailedWriteLeavesTheStoreWholeAndNoTemporaryFile) {
  ASSERT_TRUE(store().write(Hive::CurrentUser, kParam, "a", "old"));
  const std::string before = readFile(m_file);
  Status written = success();
  {
    // Room for the old size plus 16 bytes lets small files through but not the 4096-byte value.
    ScopedFileSizeLimit limit(before.size() + 16);
    // The limit's scope ends before the assertions, so test output and cleanup are not capped.
    written = store().write(Hive::CurrentUser, kParam, "a", std::string(4096, 'x'));
  }
  ASSERT_FALSE(written);
  EXPECT_THAT(written.error().message, HasSubstr(m_dir.string()));
  EXPECT_EQ(readFile(m_file), before);
  // The temporary file from the failed write was removed.
  EXPECT_THAT(filesIn(m_dir), ElementsAre("registry", "registry.lock"));
  EXPECT_EQ(store().read(Hive::CurrentUser, kParam, "a"), "old");
}

}  // namespace
}  // namespace omr::platform
