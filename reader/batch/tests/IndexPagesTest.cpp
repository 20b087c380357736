/*
 * Tests the path-splitting helpers and the index pages built from an IndexPageRun. indexPageLines
 * returns a page as lines. writeIndexPage writes that page into the run's folder as CP932 with CR
 * LF line ends. The expectations fix how the page is laid out. They also fix how each image's
 * thumbnail name is formed. In two-sided runs they fix which image supplies an area.
 */
#include "omr/reader/IndexPages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "omr/platform/CodePage.h"
#include "omr/reader/PathNames.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF pairs, so the line-end check sees the bytes as written.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PathNames, SplitLikeTheFileSystemObject) {
  // Only the last dot splits the name. The dot in the folder "a.b" and the blank in the file name
  // are kept.
  EXPECT_EQ(baseName("/scans/a.b/ス 1.JPG"), "ス 1");
  EXPECT_EQ(extensionName("/scans/a.b/ス 1.JPG"), "JPG");
  EXPECT_EQ(displayName("/scans/x.1.jpg"), "x.1.jpg");
  EXPECT_EQ(parentFolderName("/scans/x.jpg"), "/scans");
  // A separator is appended only when one is missing.
  EXPECT_EQ(withTrailingBackslash("/cut"), "/cut/");
  EXPECT_EQ(withTrailingBackslash("/cut/"), "/cut/");
}

TEST(IndexPages, OneSidedPageListsEverySheet) {
  const IndexPageRun run{"/out", {"/s/a1.jpg", "/s/a2.jpg"}, {}, false, 0};
  // The page number is zero-padded to three digits, so 12 gives index_012.html.
  EXPECT_EQ(indexPagePath(run, 12), "/out/index_012.html");
  const auto lines = indexPageLines(run, 2);
  // There are 11 heading lines, 7 lines per sheet and 4 closing lines, so two sheets give 29.
  ASSERT_EQ(lines.size(), 11u + 2 * 7 + 4);
  EXPECT_EQ(lines[1], "<title>index_002</title></head><body>");
  EXPECT_EQ(lines[4].back(), ' ');
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[11], "<tr>");
  // The thumbnail name is the image's base name plus the three-digit area number: a1 and area 2
  // give a1_002.jpg.
  EXPECT_EQ(lines[12], "<td valign=top><img src=\"a1_002.jpg\"/></td>");
  EXPECT_EQ(lines[13], "<td valign=top>a1.jpg</td>");
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines.back(), "</body></html>");
}

TEST(IndexPages, TwoSidedPagesTakeBackAreasFromTheBackImage) {
  const IndexPageRun run{"/out", {"/s/f1.jpg", "/s/b1.jpg", "/s/f2.jpg", "/s/b2.jpg"}, {}, true, 3};
  // With the run's last field at 3, area 4 shows back images as area 1 (b1_001, b2_001). Rows are
  // 7 lines apart, so each front/back pair gives one row.
  const auto back = indexPageLines(run, 4);
  EXPECT_EQ(back[12], "<td valign=top><img src=\"b1_001.jpg\"/></td>");
  EXPECT_EQ(back[13], "<td valign=top>b1.jpg</td>");
  EXPECT_EQ(back[19], "<td valign=top><img src=\"b2_001.jpg\"/></td>");
  const auto front = indexPageLines(run, 2);
  EXPECT_EQ(front[12], "<td valign=top><img src=\"f1_002.jpg\"/></td>");
}

TEST(IndexPages, WritesShiftJisWithCrLfReplacingAnOldPage) {
  // The process id keeps the folder apart from other test processes running at the same time.
  const fs::path folder = fs::temp_directory_path() / ("omr-index-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const IndexPageRun run{folder.string(), {"/s/氏名.jpg"}, {}, false, 0};
  // A page already present must be replaced, not appended to.
  std::ofstream(folder / "index_000.html") << "old";
  ASSERT_TRUE(writeIndexPage(run, 0).ok());
  const std::string bytes = readAll(folder / "index_000.html");
  // Decoding fails when the bytes are not CP932, which the ASSERT below catches.
  const auto text = platform::cp932ToUtf8(bytes);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->substr(0, 6), "<html>");
  EXPECT_NE(text->find("<td>ファイル名</td>"), std::string::npos);
  EXPECT_NE(text->find("<td valign=top>氏名.jpg</td>\r\n"), std::string::npos);
  // The last 16 characters are "</body></html>" (14) plus CR LF (2).
  EXPECT_EQ(text->substr(text->size() - 16), "</body></html>\r\n");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace omr::reader
