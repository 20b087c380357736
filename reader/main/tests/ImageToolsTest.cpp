// Running the outside tools: status texts by exit code, start failures, the wait limit, the
// converter's configuration folder, and hostile names that must reach a tool intact.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "FakeTools.h"
#include "omr/reader/ImageTools.h"
#include "omr/reader/ToolArguments.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using ::testing::ElementsAre;
using testing::FakeTools;
using testing::ScriptedPrompts;
namespace fs = std::filesystem;

class ImageToolsTest : public ::testing::Test {
 protected:
  ImageTools tools(std::chrono::milliseconds wait = kToolWaitLimit) {
    return ImageTools(m_prompts, {m_fake.programFolder(), "/opt/omrex/imagemagick", wait});
  }
  fs::path scan(const std::string& name) {
    const auto path = m_fake.folder("scans") / name;
    std::ofstream(path) << "image";
    return path;
  }

  FakeTools m_fake;
  ScriptedPrompts m_prompts;
};

TEST_F(ImageToolsTest, StatusFollowsTheExitCode) {
  const fs::path src = scan("a.ppm");
  EXPECT_TRUE(tools().changeFormat(src, src.parent_path() / "a.jpg"));
  m_fake.setTool("convert", "exit 3");
  EXPECT_TRUE(tools().changeFormat(src, src.parent_path() / "b.jpg"));
  EXPECT_THAT(m_prompts.mainStatus,
              ElementsAre("処理中：" + src.string(), "変換が正常終了しました。",
                          "処理中：" + src.string(), "変換に失敗しました。"));
  EXPECT_TRUE(fs::exists(src.parent_path() / "a.jpg"));
}

TEST_F(ImageToolsTest, AToolStillRunningAfterTheWaitLeavesNoOutcome) {
  m_fake.setTool("convert", "sleep 2");
  const fs::path src = scan("a.jpg");
  EXPECT_TRUE(tools(std::chrono::milliseconds(50)).rotateJpeg("90", src, src.string() + "-R"));
  EXPECT_THAT(m_prompts.mainStatus, ElementsAre("処理中：" + src.string()));
}

TEST_F(ImageToolsTest, AToolThatCannotStartGivesFalseAndKeepsTheProcessingText) {
  m_fake.breakTool("convert");
  m_fake.breakTool("pdfimages");
  m_fake.breakTool("img2pdf");
  ImageTools broken = tools();
  const fs::path src = scan("a.jpg");
  EXPECT_FALSE(broken.changeFormatRotated("90", src, "/tmp/never.jpeg", StatusLine::ResultPanel));
  EXPECT_THAT(m_prompts.resultPanelStatus, ElementsAre("処理中：" + src.string()));
  EXPECT_FALSE(broken.lastStartError().empty());
  EXPECT_FALSE(broken.extractPdfImages("/in/x.pdf", "/out/x"));
  EXPECT_THAT(m_prompts.mainStatus, ElementsAre("処理中.../in/x.pdf"));
  EXPECT_EQ(broken.folderToPdf(src, "result", 30, 300), "");
  EXPECT_FALSE(broken.imageToPdf(src, "/tmp/never.pdf", 30, 300));
}

TEST_F(ImageToolsTest, OnlyTheConverterGetsTheFontMapFolder) {
  const fs::path src = scan("a.pdf");
  ImageTools runner = tools();
  ASSERT_TRUE(runner.changeFormat(src, src.parent_path() / "a.jpg"));
  ASSERT_TRUE(runner.extractPdfImages(src, src.parent_path() / "a"));
  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].magickConfigPath.starts_with("/opt/omrex/imagemagick"));
  EXPECT_EQ(calls[1].magickConfigPath, "");
  EXPECT_THAT(calls[1].arguments,
              ElementsAre("-j", "-q", src.string(), (src.parent_path() / "a").string()));
}

TEST_F(ImageToolsTest, HostileNamesReachTheToolsAsOneArgumentEach) {
  const std::string hostile = "答案 \"1\" $HOME;rm @x %d [0] {a,b} *?";
  const fs::path src = scan(hostile + ".jpg");
  const fs::path dst = src.parent_path() / (hostile + "-R.jpg");
  ImageTools runner = tools();
  ASSERT_TRUE(runner.rotateJpeg("-90", src, dst));
  ASSERT_TRUE(runner.imageToPdf(src, src.string() + ".pdf", 30, 300));
  ASSERT_TRUE(runner.extractPdfImages(src.string() + ".pdf", src.parent_path() / hostile));

  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 3u);
  // The converter reads pattern-like paths as patterns: it gets plain stand-ins, and what it
  // writes is moved into place afterwards.
  ASSERT_EQ(calls[0].arguments.size(), 5u);
  EXPECT_THAT(std::vector(calls[0].arguments.begin(), calls[0].arguments.begin() + 3),
              ElementsAre("-rotate", "-90", "-auto-orient"));
  EXPECT_FALSE(isPatternPath(calls[0].arguments[3]));
  EXPECT_FALSE(isPatternPath(calls[0].arguments[4]));
  EXPECT_EQ(omr::testing::TempDir::read(dst), "image");
  EXPECT_FALSE(fs::exists(fs::path(calls[0].arguments[4]).parent_path()));
  // The other tools take every name literally.
  EXPECT_THAT(calls[1].arguments,
              ElementsAre("-s", "90dpi", "-o", src.string() + ".pdf", src.string()));
  EXPECT_THAT(calls[2].arguments, ElementsAre("-j", "-q", src.string() + ".pdf",
                                              (src.parent_path() / hostile).string()));
}

TEST_F(ImageToolsTest, FolderToPdfBindsTheFolderImagesByNameIntoTheNamedFile) {
  const fs::path folder = m_fake.folder("returned");
  for (const char* name : {"b.jpg", "a.JPG", "c.png", "notes.txt", "old.pdf"}) {
    std::ofstream(folder / name) << "x";
  }
  fs::create_directories(folder / "sub.jpg");
  const std::string pdf = tools().folderToPdf(folder / "b.jpg", "/results/期末-採点", 30, 400);
  EXPECT_EQ(pdf, (folder / "期末-採点.pdf").string());
  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_THAT(calls[0].arguments,
              ElementsAre("-s", "120dpi", "-o", pdf, (folder / "a.JPG").string(),
                          (folder / "b.jpg").string(), (folder / "c.png").string()));
}

TEST(ScalePercent, LeadingNumberOrTheDefault) {
  EXPECT_EQ(scalePercentOf("30"), 30);
  EXPECT_EQ(scalePercentOf(" 45.5%"), 45.5);
  EXPECT_EQ(scalePercentOf(""), 30);
  EXPECT_EQ(scalePercentOf("abc"), 30);
}

}  // namespace
}  // namespace omr::reader
