/*
 * Tests the INI-style profile reader and writer, which work on CP932 bytes. ProfileText parses a
 * byte buffer and answers string, integer and section lookups, while the free functions do the
 * same reads on files and write single entries or batches. The reading cases cover
 * case-insensitive names, trimming, quotes, repeated keys and sections, truncation to a buffer
 * size without splitting double-byte characters, and broken bytes. The writing cases check that
 * only the affected line changes, that line endings and unrelated bytes are kept, that a refused
 * write leaves the file untouched, and that a rewrite keeps mode, owner and symbolic links.
 */
#include "omr/platform/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "omr/platform/CodePage.h"

namespace omr::platform {
namespace {

namespace fs = std::filesystem;

// CP932 bytes of UTF-8 text, for fixtures that are easier to read in Japanese.
std::string sjis(std::string_view utf8) { return utf8ToCp932(utf8).value(); }

// Turns each LF into lineEnd, so one fixture serves both LF and CR LF files; for example, "a\nb"
// with "\r\n" gives "a\r\nb".
std::string withLineEnds(std::string_view lfText, std::string_view lineEnd) {
  std::string text;
  for (const char c : lfText) {
    if (c == '\n') {
      text += lineEnd;
    } else {
      text += c;
    }
  }
  return text;
}

class ProfileFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // The pid plus a random number keep concurrent runs and repeated fixtures in separate
    // directories.
    m_dir = fs::temp_directory_path() /
            ("profile-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path path(const std::string& name) const { return m_dir / name; }

  void writeFile(const fs::path& file, std::string_view bytes) const {
    // Binary mode writes the bytes without newline translation, so CR LF fixtures stay as written.
    std::ofstream(file, std::ios::binary) << bytes;
  }

  std::string readFile(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Lets tests check that writes leave no temporary files behind.
  std::vector<std::string> directoryEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path m_dir;
};

// ---------------------------------------------------------------------------------------------
// Reading

const std::string kLayout = std::string(
    "; layout of one sheet\n"
    "Top=before any section\n"
    "[Mark]\n"
    "  Count = 12 \t\n"
    "Name=\"  quoted  \"\n"
    "Half=\"open\n"
    "Empty=\n"
    "Bare line\n") +
    sjis("氏名=山田\n") + sjis("kana=ｱｲｳ\n") +
    "Neg=-42abc\n"
    "Big=99999999999\n"
    "Small=-99999999999\n"
    "Word=abc\n"
    "Dup=first\n"
    "Dup=second\n"
    ";Hidden=1\n"
    "\n"
    "[ mark ] text after the bracket\n"
    "Count=99\n"
    "Extra=only in the repeated section\n" +
    sjis("[ゾ]\n") + "key=zo\n" + sjis("[ア]\n") + "key=a\n";

struct StringCase {
  const char* section;
  const char* key;
  std::string expected;
};

// Names match case-insensitively, with surrounding blanks trimmed. Quotes are removed only when a
// value has both of them. Only the first of repeated keys, and the first of repeated sections, is
// read.
const std::vector<StringCase> kStringCases{
    {"MARK", "count", "12"},
    {"mark", "NAME", "  quoted  "},
    {"Mark", "Half", "\"open"},
    {"Mark", "Empty", ""},
    {"Mark", "bare line", ""},
    {"Mark", "氏名", "山田"},
    {"Mark", "kana", "ｱｲｳ"},
    {"Mark", "Dup", "first"},
    {"Mark", "Extra", "default"},   // the repeated section is not read
    {"Mark", "Hidden", "default"},  // commented out
    {"Mark", "Top", "default"},
    {"Missing", "Count", "default"},
    {"ゾ", "KEY", "zo"},  // 0x835D ends in "]"
    {"ア", "key", "a"},
    {"ヂ", "key", "default"},  // 0x8361 differs from 0x8341 only in what looks like ASCII case
    {"Mark", "😀", "default"},
};

TEST(ProfileRead, FindsValuesAsTheProfileFunctions) {
  // Running with both line endings checks that a stray CR never ends up in a name or value.
  for (const char* lineEnd : {"\n", "\r\n"}) {
    const ProfileText text = ProfileText::fromBytes(withLineEnds(kLayout, lineEnd));
    for (const StringCase& c : kStringCases) {
      EXPECT_EQ(text.readString(c.section, c.key, "default"), c.expected)
          << "[" << c.section << "] " << c.key << (lineEnd[0] == '\r' ? " CR LF" : " LF");
    }
  }
}

// Numbers are parsed like atoi: an optional sign and leading digits, stopping at the first
// non-digit, so -42abc gives -42. Text without digits gives 0, and out-of-range numbers clamp to
// INT_MAX or INT_MIN. An empty value, a bare key or a missing key gives the default 7.
TEST(ProfileRead, ReadsIntegersLikeAtoiWithoutOverflow) {
  const ProfileText text = ProfileText::fromBytes(withLineEnds(kLayout, "\r\n"));
  const std::vector<std::pair<const char*, int>> cases{
      {"Count", 12},        {"Neg", -42},           {"Big", INT_MAX}, {"Small", INT_MIN},
      {"Word", 0},          {"Name", 0},            {"Empty", 7},     {"Bare line", 7},
      {"Missing", 7},
  };
  for (const auto& [key, expected] : cases) {
    EXPECT_EQ(text.readInt("Mark", key, 7), expected) << key;
  }
}

TEST(ProfileRead, CutsValuesToTheBufferWithoutSplittingCharacters) {
  const ProfileText text = ProfileText::fromBytes(sjis("[S]\nk=山田ab\n"));
  // The size includes a terminating NUL. 山田ab is 2 + 2 + 1 + 1 = 6 CP932 bytes, so a size of 7
  // keeps it whole and 6 drops the b.
  EXPECT_EQ(text.readString("S", "k", "", 7), "山田ab");
  EXPECT_EQ(text.readString("S", "k", "", 6), "山田a");
  EXPECT_EQ(text.readString("S", "k", "", 4), "山");  // 3 bytes would end inside 田
  EXPECT_EQ(text.readString("S", "k", "", 1), "");
  EXPECT_EQ(text.readString("S", "k", "", 0), "");
}

TEST(ProfileRead, SurvivesBrokenText) {
  const ProfileText text = ProfileText::fromBytes(std::string(
      "\x81\n[A\r\nk=\x81\r\n\0x=\0\r\n\r\r\n[B]\x81]\n==\n[\x81]\nq=1\n", 37));
  EXPECT_EQ(text.readString("A", "k", "d"), "\uFFFD");  // a lead byte alone before the line end
  EXPECT_EQ(text.readString("A", std::string("\0x", 2), "d"), std::string("\0", 1));
  // The line "==" splits at its first '=', giving an empty key whose value is "=".
  EXPECT_EQ(text.readString("B", "", "d"), "=");
  // A lookup of U+FFFD does not match the section whose name is a lone lead byte, so the default
  // comes back.
  EXPECT_EQ(text.readString("\uFFFD", "q", "d"), "d");
  // k, "\0x" and the lone "\r" line, which is a key without a value.
  EXPECT_EQ(text.readSection("A", 100).size(), 3u);
}

TEST_F(ProfileFile, MissingOrUnreadableFilesReadAsEmpty) {
  // Missing files, directories and FIFOs all read as empty text, so each lookup gives its default;
  // a FIFO with no writer must not block the read.
  EXPECT_EQ(readProfileString(path("missing.ini"), "S", "k", "d"), "d");
  EXPECT_EQ(readProfileInt(path("missing.ini"), "S", "k", 5), 5);
  EXPECT_EQ(readProfileString(m_dir, "S", "k", "d"), "d");  // a directory
  ASSERT_EQ(::mkfifo(path("pipe.ini").c_str(), 0600), 0);
  EXPECT_EQ(readProfileString(path("pipe.ini"), "S", "k", "d"), "d");  // must not wait for data
  writeFile(path("layout.ini"), sjis("[見出し]\r\n名前=ﾃｽﾄ\r\n"));
  EXPECT_EQ(readProfileString(path("layout.ini"), "見出し", "名前", "d"), "ﾃｽﾄ");
  // A value that is not a number reads as 0, not as the default, just as atoi would give.
  EXPECT_EQ(readProfileInt(path("layout.ini"), "見出し", "名前", 5), 0);
}

// ---------------------------------------------------------------------------------------------
// Section reads

TEST(ProfileSection, ListsEntriesInFileOrder) {
  // [S] and [s] are the same name, but only the first such section is listed. Comments and blank
  // lines are dropped, blanks around names and values are trimmed, and quotes stay in section
  // entries.
  const ProfileText text = ProfileText::fromBytes(
      "[S]\r\n; note\r\n a = 1 \r\n\r\nb=\"2\"\r\nbare\r\nempty=\r\n[s]\r\nc=3\r\n[T]\r\nd=4\r\n");
  const std::vector<std::string> expected{"a=1", "b=\"2\"", "bare", "empty="};
  EXPECT_EQ(text.readSection("s", 1000), expected);
  EXPECT_TRUE(text.readSection("Missing", 1000).empty());
}

TEST(ProfileSection, DropsWhatDoesNotFitTheBuffer) {
  // As NUL-separated entries with a final NUL, the whole section takes 4 + 6 + 8 + 1 = 19 bytes.
  const ProfileText text = ProfileText::fromBytes("[S]\na=1\nbb=22\nccc=333\n");
  using Entries = std::vector<std::string>;
  EXPECT_EQ(text.readSection("S", 19), (Entries{"a=1", "bb=22", "ccc=333"}));
  // 18 bytes minus 4 for "a=1", 6 for "bb=22" and 1 for the final NUL leave 7: enough for "ccc=33"
  // and its NUL.
  EXPECT_EQ(text.readSection("S", 18), (Entries{"a=1", "bb=22", "ccc=33"}));
  // 11 is exactly 4 + 6 + 1, so the third entry is dropped rather than kept empty.
  EXPECT_EQ(text.readSection("S", 11), (Entries{"a=1", "bb=22"}));
  // 10 minus 4 and the final NUL leaves 5 bytes, which hold "bb=2" and its NUL.
  EXPECT_EQ(text.readSection("S", 10), (Entries{"a=1", "bb=2"}));
  // After the final NUL, 2 leaves room for nothing but a terminator, so no entries come back.
  EXPECT_EQ(text.readSection("S", 2), Entries{});
  EXPECT_EQ(text.readSection("S", 0), Entries{});

  const ProfileText japanese = ProfileText::fromBytes(sjis("[S]\nk=氏名\n"));
  // k=氏名 is 6 bytes; 7 bytes minus the two NULs allow 5, and taking the fifth byte would split 名,
  // so the entry stops at k=氏.
  EXPECT_EQ(japanese.readSection("S", 7), Entries{"k=氏"});  // never half a character
}

TEST(ProfileSection, ReadsThousandsOfEntriesInOnePass) {
  // The buffer size passed to readSection; the loop counts how many whole entries fit, counting
  // each entry's NUL and one final NUL.
  constexpr std::size_t kEngineBuffer = 327630;
  std::string ini = "[MARK]\r\n";
  std::size_t fitting = 0;
  std::size_t used = 1;  // the final NUL
  for (int n = 0; n < 30000; ++n) {
    const std::string entry = "MARK" + std::to_string(n) + "=100,200,3,4,5";
    ini += entry + "\r\n";
    if (used + entry.size() + 1 <= kEngineBuffer) {
      used += entry.size() + 1;
      ++fitting;
    }
  }
  const std::vector<std::string> entries =
      ProfileText::fromBytes(ini).readSection("mark", kEngineBuffer);
  ASSERT_GT(entries.size(), fitting);  // the straddling entry comes cut
  // Exactly one extra entry: the one that straddles the limit arrives cut, and nothing after it
  // comes back.
  EXPECT_EQ(entries.size(), fitting + 1);
  EXPECT_EQ(entries.front(), "MARK0=100,200,3,4,5");
  EXPECT_EQ(entries[fitting - 1], "MARK" + std::to_string(fitting - 1) + "=100,200,3,4,5");
}

// ---------------------------------------------------------------------------------------------
// Writing

struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

// Each case writes one key and compares the whole file. An existing key is updated in place,
// keeping its key spelling, the spacing before its value and its line ending. A new key goes after
// the section's last non-blank line, a new section is appended at the end, and added lines end in
// CR LF even in an LF file. Values are stored as CP932.
const std::vector<WriteCase> kWriteCases{
    {"update keeps spelling, comments and CR LF",
     "; head\r\n[A]\r\nx = 1 \r\nY=2\r\n; tail\r\n\r\n[B]\r\nx=3\r\n", "a", "X", "10",
     "; head\r\n[A]\r\nx = 10\r\nY=2\r\n; tail\r\n\r\n[B]\r\nx=3\r\n"},
    {"update keeps LF", "[A]\nx=1\ny=2\n", "A", "x", "ｱ", "[A]\nx=\xB1\ny=2\n"},
    {"update an empty value", "[A]\r\nx=  \r\nx2=\r\n", "A", "x", "v", "[A]\r\nx=v\r\nx2=\r\n"},
    {"update a key without a value", "[A]\nflag\n", "A", "flag", "1", "[A]\nflag=1\n"},
    {"update the first of repeated keys and sections", "[A]\nx=1\nx=2\n[A]\nx=3\n", "A", "x",
     "9", "[A]\nx=9\nx=2\n[A]\nx=3\n"},
    {"update keeps bytes that are not CP932", "[A]\r\n\x80\xFF junk\r\nx=1\r\n", "A", "x", "2",
     "[A]\r\n\x80\xFF junk\r\nx=2\r\n"},
    {"add a key after the section's last line", "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\nz=2\r\n",
     "A", "new", "v", "[A]\r\nx=1\r\n; note\r\nnew=v\r\n\r\n[B]\r\nz=2\r\n"},
    {"add a key to an LF file", "[A]\nx=1\n\n[B]\n", "A", "new", "v",
     "[A]\nx=1\nnew=v\r\n\n[B]\n"},
    {"add a key to an empty section", "[A]\r\n[B]\r\n", "A", "k", "v", "[A]\r\nk=v\r\n[B]\r\n"},
    {"add a key after an unterminated last line", "[A]\r\nx=1", "A", "k", "v",
     "[A]\r\nx=1\r\nk=v\r\n"},
    {"add a section to a terminated file", "[A]\nx=1\n", "B", "k", "v",
     "[A]\nx=1\n[B]\r\nk=v\r\n"},
    {"add a section to an unterminated file", "[A]\r\nx=1", "B", "k", "v",
     "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
    {"names and values in Japanese", "", "氏名", "名前", "山田　太郎",
     sjis("[氏名]\r\n名前=山田　太郎\r\n")},
    {"names are trimmed, values are not", "[A]\r\nx=1\r\n", " A\t", " x ", " 2 ",
     "[A]\r\nx= 2 \r\n"},
};

TEST_F(ProfileFile, WritesChangeOnlyTheKeysLine) {
  for (const WriteCase& c : kWriteCases) {
    const fs::path file = path("layout.ini");
    // An empty before text means the file does not exist, so the write must create it.
    if (!c.before.empty()) writeFile(file, c.before);
    const Status status = writeProfileString(file, c.section, c.key, c.value);
    ASSERT_TRUE(status.ok()) << c.name << ": " << status.error().message;
    EXPECT_EQ(readFile(file), c.after) << c.name;
    fs::remove(file);
  }
  // An empty directory shows that each case's file was removed and no temporary files were left
  // behind.
  EXPECT_TRUE(directoryEntries().empty());
}

TEST_F(ProfileFile, WritesCreateTheFileAndReadBack) {
  const fs::path file = path("new.ini");
  ASSERT_TRUE(writeProfileString(file, "ZEROMARK", "ZEROMARK_RATE", "0.75").ok());
  ASSERT_TRUE(writeProfileString(file, "MARK", "OVALMARK_WIDTH", "24").ok());
  // This matches the first section and key case-insensitively, and keeps their original spelling
  // in the file.
  ASSERT_TRUE(writeProfileString(file, "zeromark", "zeromark_rate", "0.5").ok());
  EXPECT_EQ(readFile(file), "[ZEROMARK]\r\nZEROMARK_RATE=0.5\r\n[MARK]\r\nOVALMARK_WIDTH=24\r\n");
  EXPECT_EQ(readProfileInt(file, "mark", "ovalmark_width", 0), 24);
}

TEST_F(ProfileFile, BatchWritesActAsOneAndSkipUnchangedContent) {
  const fs::path file = path("layout.ini");
  writeFile(file, "; keep\r\n[MARK]\r\nOVALMARK_WIDTH=37\r\n");
  const std::vector<ProfileEntry> entries{
      {"ZEROMARK", "ZEROMARK_RATE", "0.5"}, {"MARK", "OVALMARK_WIDTH", "36"}, {"MARK", "X", "1"}};
  // One batch updates a key, adds a key to an existing section and appends a new section, all in
  // one rewrite.
  ASSERT_TRUE(writeProfileStrings(file, entries).ok());
  const std::string once = readFile(file);
  EXPECT_EQ(once, "; keep\r\n[MARK]\r\nOVALMARK_WIDTH=36\r\nX=1\r\n[ZEROMARK]\r\nZEROMARK_RATE=0.5\r\n");

  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  ASSERT_TRUE(writeProfileStrings(file, entries).ok());
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  // The unchanged inode after repeating the same batch shows that content which would not change
  // is not rewritten.
  EXPECT_EQ(before.st_ino, after.st_ino);  // not replaced

  // One refused entry fails the whole batch, so the valid update to 40 must not land either.
  const std::vector<ProfileEntry> refused{{"MARK", "OVALMARK_WIDTH", "40"}, {"MARK", "x=y", "1"}};
  EXPECT_FALSE(writeProfileStrings(file, refused).ok());
  EXPECT_EQ(readFile(file), once);
}

TEST_F(ProfileFile, RefusedWritesLeaveTheFileWhole) {
  const fs::path file = path("layout.ini");
  const std::string original = "[A]\r\nx=1\r\n";
  writeFile(file, original);
  // Values must convert to CP932 and stay on one line. Keys must be non-empty and must not contain
  // '=' or start with ';' or '['. Sections must be non-empty and must not contain ']'.
  const std::vector<std::tuple<const char*, const char*, const char*>> refused{
      {"A", "x", "😀"},        // not in CP932
      {"A", "x", "€"},         // not in CP932 either
      {"A", "x", "1\r\ny=2"},  // would add a line
      {"A", "x=y", "1"},       {"A", ";x", "1"},  {"A", "[x", "1"},  {"A]", "x", "1"},
      {"A", "", "1"},          {"", "x", "1"},    {"A", "😀", "1"},
  };
  for (const auto& [section, key, value] : refused) {
    EXPECT_FALSE(writeProfileString(file, section, key, value).ok())
        << section << " " << key << " " << value;
  }
  // The explicit length of 3 keeps the NUL inside the value.
  const Status nul = writeProfileString(file, "A", "x", std::string_view("1\0" "2", 3));
  EXPECT_FALSE(nul.ok());
  EXPECT_EQ(readFile(file), original);
  // Only the original file remains, so refused writes leave no temporary file.
  EXPECT_EQ(directoryEntries(), std::vector<std::string>{"layout.ini"});
}

TEST_F(ProfileFile, FailsWhenTheFileCannotBeRead) {
  // A directory at the profile path cannot be read as a profile, and the failed write must leave
  // the directory's contents alone.
  fs::create_directory(path("dir.ini"));
  writeFile(path("dir.ini") / "inside", "kept");
  EXPECT_FALSE(writeProfileString(path("dir.ini"), "A", "x", "1").ok());
  EXPECT_EQ(readFile(path("dir.ini") / "inside"), "kept");

  writeFile(path("plain"), "x");
  // No path can exist under a regular file, so the write fails, and its message must name the file
  // it was given.
  const Status status = writeProfileString(path("plain") / "sub.ini", "A", "x", "1");
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().message.find("sub.ini"), std::string::npos) << status.error().message;
}

TEST_F(ProfileFile, WritesKeepPermissionsAndFollowLinks) {
  const fs::path file = path("layout.ini");
  writeFile(file, "[A]\r\nx=1\r\n");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  fs::create_symlink(file, path("link.ini"));

  // Writing through a symbolic link must change the target, leave the link in place and keep the
  // target's mode of 0640.
  ASSERT_TRUE(writeProfileString(path("link.ini"), "A", "x", "2").ok());
  EXPECT_TRUE(fs::is_symlink(path("link.ini")));
  EXPECT_EQ(readFile(file), "[A]\r\nx=2\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A read-only file is not replaced behind its owner's back (not even by the superuser, who
// could); a writable one keeps its permissions and owner through the atomic rewrite.
TEST_F(ProfileFile, WritesRefuseReadOnlyFilesAndKeepModeAndOwner) {
  struct Case {
    mode_t mode;
    bool written;
  };
  const uid_t otherUser = ::geteuid() == 0 ? 4321 : ::geteuid();  // only the superuser may give files away
  const gid_t otherGroup = ::geteuid() == 0 ? 4321 : ::getegid();
  // Mode 0444 must be refused without touching the file; 0640 must be rewritten with its mode,
  // owner and group kept.
  for (const Case& c : {Case{0444, false}, Case{0640, true}}) {
    const fs::path file = path("layout.ini");
    writeFile(file, "[A]\r\nx=1\r\n");
    // The hard link lets the refused case show the file was not replaced, since its inode and link
    // count of 2 stay the same.
    fs::create_hard_link(file, path("linked.ini"));
    ASSERT_EQ(::chown(file.c_str(), otherUser, otherGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    EXPECT_EQ(writeProfileString(file, "A", "x", "2").ok(), c.written) << std::oct << c.mode;
    EXPECT_EQ(readFile(file), c.written ? "[A]\r\nx=2\r\n" : "[A]\r\nx=1\r\n") << std::oct << c.mode;
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_uid, otherUser) << std::oct << c.mode;
    EXPECT_EQ(after.st_gid, otherGroup) << std::oct << c.mode;
    if (!c.written) {
      EXPECT_EQ(after.st_ino, before.st_ino) << "the hard link stays one file";
      EXPECT_EQ(after.st_nlink, 2u);
    }
    // isWriteProtected must agree with whether the write went through, and a missing file does not
    // count as protected.
    EXPECT_TRUE(isWriteProtected(file) != c.written);
    fs::remove(file);
    fs::remove(path("linked.ini"));
  }
  EXPECT_FALSE(isWriteProtected(path("missing.ini")));
}

}  // namespace
}  // namespace omr::platform
