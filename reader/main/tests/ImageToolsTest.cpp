// Running the outside tools: status texts by exit code, start failures, the wait limit, the
// converter's configuration folder, and hostile names that must reach a tool intact.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "FakeTools.h"
#include "omr/imaging/Encode.h"
#include "omr/reader/ImageTools.h"
#include "omr/reader/ToolArguments.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using ::testing::ElementsAre;
using testing::FakeTools;
using testing::ScriptedPrompts;
namespace fs = std::filesystem;

// Each test gets a fresh fake program folder and one prompt recorder; every ImageTools built by
// tools() writes into that same recorder, so status texts from several runs in one test pile up in
// call order.
class ImageToolsTest : public ::testing::Test {
 protected:
  // The setup passed is the fake's program folder, a converter configuration folder that these
  // tests only compare as a passed value, and the wait limit; give a short limit to test a tool
  // that outlives it.
  ImageTools tools(std::chrono::milliseconds wait = kToolWaitLimit) {
    return ImageTools(m_prompts, {m_fake.programFolder(), "/opt/omrex/imagemagick", wait});
  }
  // Writes the text "image" rather than a real picture, so a result file can be traced back to its
  // source by reading this text.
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
  // The return value only tells whether the tool started: exit code 3 still gives true, and the
  // failure shows only as the status text after the same processing text.
  EXPECT_TRUE(tools().changeFormat(src, src.parent_path() / "b.jpg"));
  EXPECT_THAT(m_prompts.mainStatus,
              ElementsAre("処理中：" + src.string(), "変換が正常終了しました。",
                          "処理中：" + src.string(), "変換に失敗しました。"));
  // The first, successful run left its output in place.
  EXPECT_TRUE(fs::exists(src.parent_path() / "a.jpg"));
}

TEST_F(ImageToolsTest, AToolStillRunningAfterTheWaitLeavesNoOutcome) {
  m_fake.setTool("convert", "sleep 2");
  const fs::path src = scan("a.jpg");
  // A 50 ms limit against a two-second sleep runs out; the call still returns true, and no success
  // or failure text follows the processing text.
  EXPECT_TRUE(tools(std::chrono::milliseconds(50)).rotateJpeg("90", src, src.string() + "-R"));
  EXPECT_THAT(m_prompts.mainStatus, ElementsAre("処理中：" + src.string()));
}

TEST_F(ImageToolsTest, AToolThatCannotStartGivesFalseAndKeepsTheProcessingText) {
  m_fake.breakTool("convert");
  m_fake.breakTool("pdfimages");
  m_fake.breakTool("img2pdf");
  ImageTools broken = tools();
  const fs::path src = scan("a.jpg");
  // Routed to the result panel, so the main status line stays empty until the extractor writes its
  // own processing text, which uses a different prefix from the converter's.
  EXPECT_FALSE(broken.changeFormatRotated("90", src, "/tmp/never.jpeg", StatusLine::ResultPanel));
  EXPECT_THAT(m_prompts.resultPanelStatus, ElementsAre("処理中：" + src.string()));
  // A start failure leaves its reason in lastStartError.
  EXPECT_FALSE(broken.lastStartError().empty());
  EXPECT_FALSE(broken.extractPdfImages("/in/x.pdf", "/out/x"));
  EXPECT_THAT(m_prompts.mainStatus, ElementsAre("処理中.../in/x.pdf"));
  // The PDF makers fail to start the same way and return false.
  EXPECT_FALSE(broken.bindPdf({src}, "/tmp/never.pdf", 30, 300));
  EXPECT_FALSE(broken.imageToPdf(src, "/tmp/never.pdf", 30, 300));
}

TEST_F(ImageToolsTest, OnlyTheConverterGetsTheFontMapFolder) {
  const fs::path src = scan("a.pdf");
  ImageTools runner = tools();
  ASSERT_TRUE(runner.changeFormat(src, src.parent_path() / "a.jpg"));
  ASSERT_TRUE(runner.extractPdfImages(src, src.parent_path() / "a"));
  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 2u);
  // starts_with accepts any path under the configured folder, while the extractor run gets an
  // empty value.
  EXPECT_TRUE(calls[0].magickConfigPath.starts_with("/opt/omrex/imagemagick"));
  EXPECT_EQ(calls[1].magickConfigPath, "");
  // The extractor gets -j, -q, the PDF, then the output prefix, each as a separate element.
  EXPECT_THAT(calls[1].arguments,
              ElementsAre("-j", "-q", src.string(), (src.parent_path() / "a").string()));
}

TEST_F(ImageToolsTest, HostileNamesReachTheToolsAsOneArgumentEach) {
  const std::string hostile = "答案 \"1\" $HOME;rm @x %d [0] {a,b} *?";
  // The name holds spaces, quotes, a shell variable, a command separator, an at sign, a printf
  // format, a bracket index, braces and wildcards, and must pass through unchanged.
  const fs::path src = scan(hostile + ".jpg");
  const fs::path dst = src.parent_path() / (hostile + "-R.jpg");
  ImageTools runner = tools();
  ASSERT_TRUE(runner.rotateJpeg("-90", src, dst));
  // At 30 percent of 300 dpi, img2pdf is asked for 90dpi (300 × 30 / 100), seen in the second
  // call.
  ASSERT_TRUE(runner.imageToPdf(src, src.string() + ".pdf", 30, 300));
  ASSERT_TRUE(runner.extractPdfImages(src.string() + ".pdf", src.parent_path() / hostile));

  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 3u);
  // The converter reads pattern-like paths as patterns: it gets plain stand-ins, and what it
  // writes is moved into place afterwards.
  ASSERT_EQ(calls[0].arguments.size(), 5u);
  // The first three arguments are the fixed rotation options; the last two are the converter's
  // working input and output paths.
  EXPECT_THAT(std::vector(calls[0].arguments.begin(), calls[0].arguments.begin() + 3),
              ElementsAre("-rotate", "-90", "-auto-orient"));
  EXPECT_FALSE(isPatternPath(calls[0].arguments[3]));
  EXPECT_FALSE(isPatternPath(calls[0].arguments[4]));
  // The rotated bytes reached the hostile destination name, and the working folder the converter
  // wrote into is gone.
  EXPECT_EQ(omr::testing::TempDir::read(dst), "image");
  EXPECT_FALSE(fs::exists(fs::path(calls[0].arguments[4]).parent_path()));
  // The other tools take every name literally.
  EXPECT_THAT(calls[1].arguments,
              ElementsAre("-s", "90dpi", "-o", src.string() + ".pdf", src.string()));
  // The extractor gets the PDF name and the hostile output prefix as given.
  EXPECT_THAT(calls[2].arguments, ElementsAre("-j", "-q", src.string() + ".pdf",
                                              (src.parent_path() / hostile).string()));
}

TEST_F(ImageToolsTest, BindPdfBindsTheGivenImagesInTheirOrder) {
  const fs::path folder = m_fake.folder("returned");
  const std::vector<fs::path> images = {scan("b.jpg"), scan("a.JPG")};
  // A leftover image in the output folder must not be bound: only the given list is passed.
  std::ofstream(folder / "old.jpg") << "last run's";
  const fs::path pdf = folder / "期末-採点.pdf";
  // At 30 percent of 400 dpi the binder is asked for 120dpi (400 × 30 / 100).
  ASSERT_TRUE(tools().bindPdf(images, pdf, 30, 400));
  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].arguments.size(), 6u);
  EXPECT_THAT(std::vector(calls[0].arguments.begin(), calls[0].arguments.begin() + 3),
              ElementsAre("-s", "120dpi", "-o"));
  // The binder writes a separate file beside the PDF, which then takes the PDF's name; the final
  // file holds what the fake wrote.
  EXPECT_EQ(fs::path(calls[0].arguments[3]).parent_path(), folder) << "written beside the PDF";
  // Images keep the given order, b before a, with no sorting.
  EXPECT_THAT(std::vector(calls[0].arguments.begin() + 4, calls[0].arguments.end()),
              ElementsAre(images[0].string(), images[1].string()));
  EXPECT_EQ(omr::testing::TempDir::read(pdf), "%PDF-1.4\n%%EOF\n");
}

// Files in `folder` that are not in `kept`: what a tool run left behind.
std::vector<std::string> strayFilesIn(const fs::path& folder, std::vector<std::string> kept) {
  // Each entry not named in kept is reported, in directory iteration order.
  std::vector<std::string> stray;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) stray.push_back(name);
  }
  return stray;
}

// A full disk or a killed tool cuts the file short, and some tools still exit with 0: a result
// takes its name only when the tool succeeded and the file is whole. The file there before stays.
TEST_F(ImageToolsTest, AConvertedImageOrPdfIsKeptOnlyWhenTheToolSucceededAndItIsWhole) {
  // kept says whether the result should replace the older file; in the false cases "before" must
  // remain.
  struct Case {
    std::string tool;  // shell text after the paths are set
    bool kept;
  };
  // Through the shell printf each doubled percent sign becomes one, so the file holds a PDF header
  // line and a %%EOF end marker.
  const std::string pdfBody = "printf '%%PDF-1.4\\n%%%%EOF\\n' > \"$pdf\"";
  // A full copy is kept; a copy that exits 1, a file cut to half its size by head, an empty file
  // and no file at all are each rejected.
  const Case converters[] = {
      {R"(cp "$src" "$dst")", true},
      {R"(cp "$src" "$dst"; exit 1)", false},
      {R"(head -c $(($(wc -c < "$src") / 2)) "$src" > "$dst")", false},
      {R"(: > "$dst")", false},
      {"true", false},
  };
  // Only a file with both the header and the end marker and exit 0 is kept; a failing exit, a
  // missing end marker, an empty file, or an end marker without the header is rejected.
  const Case binders[] = {
      {pdfBody, true},
      {pdfBody + "; exit 1", false},
      {"printf '%%PDF-1.4\\n1 0 obj' > \"$pdf\"", false},
      {": > \"$pdf\"", false},
      {"printf 'not a PDF %%%%EOF' > \"$pdf\"", false},
  };
  const fs::path folder = m_fake.folder("out");
  const fs::path src = m_fake.folder("scans") / "scan.jpg";
  imaging::RgbImage image(64, 48, 200);
  // A decodable JPEG is written so that the whole copy can pass the check that the halved copy
  // fails.
  ASSERT_TRUE(imaging::writeJpeg(src, image.view(), 90));
  for (const Case& c : converters) {
    // Reset on each round, so every case starts with an older file that a rejected result must not
    // replace.
    std::ofstream(folder / "drawn.jpg") << "before";
    m_fake.setTool("convert", FakeTools::kConverterPaths + c.tool);
    const platform::Status made =
        tools().convertWithOptions(" -x ", src, folder / "drawn.jpg", StatusLine::ResultPanel);
    EXPECT_EQ(made.ok(), c.kept) << c.tool;
    // A failed Status must carry a message.
    EXPECT_TRUE(made || !made.error().message.empty()) << c.tool;
    EXPECT_EQ(omr::testing::TempDir::read(folder / "drawn.jpg") == "before", !c.kept) << c.tool;
    EXPECT_EQ(m_prompts.resultPanelStatus.back(),
              c.kept ? "変換が正常終了しました。" : "変換に失敗しました。")
        << c.tool;
    // No working file may be left beside the result, whether it was kept or not.
    EXPECT_THAT(strayFilesIn(folder, {"drawn.jpg"}), ::testing::IsEmpty()) << c.tool;
  }
  for (const Case& c : binders) {
    std::ofstream(folder / "all.pdf") << "before";
    // kPdfTarget sets $pdf before the case's shell text runs.
    m_fake.setTool("img2pdf", FakeTools::kPdfTarget + c.tool);
    const platform::Status bound = tools().bindPdf({src}, folder / "all.pdf", 30, 300);
    EXPECT_EQ(bound.ok(), c.kept) << c.tool;
    EXPECT_EQ(omr::testing::TempDir::read(folder / "all.pdf") == "before", !c.kept) << c.tool;
    // drawn.jpg is still there from the converter loop.
    EXPECT_THAT(strayFilesIn(folder, {"drawn.jpg", "all.pdf"}), ::testing::IsEmpty()) << c.tool;
  }
}

TEST(ScalePercent, LeadingNumberOrTheDefault) {
  EXPECT_EQ(scalePercentOf("30"), 30);
  // Leading spaces are skipped and anything after the number, such as %, is ignored.
  EXPECT_EQ(scalePercentOf(" 45.5%"), 45.5);
  // Empty or non-numeric text gives the default of 30.
  EXPECT_EQ(scalePercentOf(""), 30);
  EXPECT_EQ(scalePercentOf("abc"), 30);
}

}  // namespace
}  // namespace omr::reader
