// Command lines of the outside tools, compared as texts, and the quoting that carries user texts
// through the command-line splitter and the converter unchanged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeTools.h"
#include "omr/platform/Process.h"
#include "omr/reader/ImageToolCommands.h"
#include "omr/reader/ToolArguments.h"

namespace omr::reader {
namespace {

using testing::FakeTools;

// No tool lies in the program folder, so the bare tool names are used, to be found on the search
// path. The folder's blank never appears.
TEST(ToolCommands, ToolsOnPathWhenTheProgramFolderHasNone) {
  const ImageToolCommands commands("/nonexistent/program folder");
  EXPECT_EQ(commands.formatChange("/scans/a-000.ppm", "/scans/a-000.jpg"),
            R"(convert "/scans/a-000.ppm" "/scans/a-000.jpg")");
  // The rotation forms keep the blank after "convert" and add their own.
  EXPECT_EQ(commands.rotatedFormatChange("-90", "/s/a-000.jpg", "/s/a-000.jpeg"),
            R"(convert  -rotate -90 "/s/a-000.jpg" "/s/a-000.jpeg")");
  // The JPEG rotation also passes -auto-orient after the angle.
  EXPECT_EQ(commands.jpegRotation("180", "/s/scan.jpg", "/o/scan-R.jpg"),
            R"(convert  -rotate 180 -auto-orient "/s/scan.jpg" "/o/scan-R.jpg")");
  EXPECT_EQ(commands.pdfExtraction("/in/exam 1.pdf", "/out/exam 1"),
            R"(pdfimages -j -q "/in/exam 1.pdf" "/out/exam 1")");
  // The option text goes in exactly as given; its own leading and trailing blanks separate it from
  // "convert" and from the paths.
  EXPECT_EQ(commands.converterWithOptions(" -rotate +180 -annotate +-20+90 \"○\" ", "/s/a.jpg",
                                          "/s/a-返却/a.jpg"),
            R"(convert  -rotate +180 -annotate +-20+90 "○" "/s/a.jpg" "/s/a-返却/a.jpg")");
}

TEST(ToolCommands, PdfFormsBindWithImg2pdfAtTheDensity) {
  const ImageToolCommands commands("");
  // Density 90 adds "-s 90dpi" before -o; the images follow the output in the order given.
  EXPECT_EQ(commands.imagesToPdf({"/r/a.jpg", "/r/b.jpg"}, "/r/結果.pdf", 90),
            R"(img2pdf -s 90dpi -o "/r/結果.pdf" "/r/a.jpg" "/r/b.jpg")");
  // A density of 0 leaves out -s entirely.
  EXPECT_EQ(commands.imagesToPdf({"/r/a.jpg"}, "/o/1234-表.jpg.pdf", 0),
            R"(img2pdf -o "/o/1234-表.jpg.pdf" "/r/a.jpg")");
}

TEST(ToolCommands, PdfDensityIsTheWholePartOfScaleTimesThreeAtTheScanResolution) {
  struct Case {
    double scale;
    int dpi;
    int density;
  };
  // The density is scale × dpi / 100 with the fraction dropped, not rounded: 25 % at 250 dpi is
  // 62.5, giving 62, and 33.3 % at 300 dpi is 99.9, giving 99.
  for (const Case& c : {Case{30, 300, 90}, Case{30, 200, 60}, Case{30, 400, 120}, Case{25, 250, 62},
                        Case{33.3, 300, 99}, Case{0, 300, 0}}) {
    EXPECT_EQ(pdfDensity(c.scale, c.dpi), c.density) << c.scale << "% at " << c.dpi;
  }
}

// A tool found at <folder>/<tool>/<tool> is used in place of the bare name, unquoted when its path
// has no blank.
TEST(ToolCommands, ProgramFolderToolsWinAndAFolderWithBlanksIsQuoted) {
  FakeTools tools;
  const std::string folder = tools.programFolder().string();
  const ImageToolCommands commands(folder);
  EXPECT_EQ(commands.formatChange("/a.pbm", "/a.jpg"),
            folder + R"(/convert/convert "/a.pbm" "/a.jpg")");
  EXPECT_EQ(commands.pdfExtraction("/a.pdf", "/o/a"),
            folder + R"(/pdfimages/pdfimages -j -q "/a.pdf" "/o/a")");

  const auto spaced = tools.folder("my tools");
  const auto tool = spaced / "convert" / "convert";
  std::filesystem::create_directories(tool.parent_path());
  std::filesystem::copy_file(tools.programFolder() / "convert" / "convert", tool);
  // Under a folder with a blank, the tool path itself is quoted.
  EXPECT_EQ(ImageToolCommands(spaced).rotatedFormatChange("90", "/a.jpg", "/b.jpg"),
            "\"" + tool.string() + R"("  -rotate 90 "/a.jpg" "/b.jpg")");
}

TEST(ToolCommands, RelativePathsBecomeAbsoluteSoNoNameReadsAsAnOption) {
  const ImageToolCommands commands("");
  // Relative names are made absolute against the current folder, so "-size.jpg" and "@x.jpg" start
  // with "/" and reach the tool as plain file names.
  const auto arguments = platform::splitCommandLine(commands.formatChange("-size.jpg", "@x.jpg"));
  ASSERT_EQ(arguments.size(), 3u);
  EXPECT_EQ(arguments[1], (std::filesystem::current_path() / "-size.jpg").string());
  EXPECT_EQ(arguments[2], (std::filesystem::current_path() / "@x.jpg").string());
}

TEST(ToolArguments, UserTextsComeBackFromTheSplitterAsOneArgument) {
  for (const std::string text :
       {"plain", "with blank", "say \"hi\"", R"(trailing\)", R"(back\"slash)", "$HOME;rm -rf x",
        "漢字 かな カナ", "tab\tinside", "", "a\\\\\"b"}) {
    // Quoting and then splitting must give back exactly one argument equal to the text. This must
    // hold for quotes, backslashes, shell characters, tabs and the empty text.
    const auto arguments = platform::splitCommandLine("tool " + quotedArgument(text));
    ASSERT_EQ(arguments.size(), 2u) << text;
    EXPECT_EQ(arguments[1], text);
  }
  // A path with nothing to escape is just wrapped in double quotes.
  EXPECT_EQ(quotedArgument("/scans/scan001.jpg"), "\"/scans/scan001.jpg\"");
}

TEST(ToolArguments, DrawingTextsEscapeWhatTheConverterWouldInterpret) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  // For the converter, "%" is doubled and a backslash is doubled. "@" is escaped only at the start
  // of the text, so "a@b" stays as it is.
  for (const Case& c : {Case{"ア", "ア"}, Case{"100%", "100%%"}, Case{"%w", "%%w"},
                        Case{"@/etc/passwd", "\\@/etc/passwd"}, Case{"a@b", "a@b"},
                        Case{R"(a\nb)", R"(a\\nb)"}, Case{"", ""}}) {
    EXPECT_EQ(literalDrawingText(c.text), c.escaped) << c.text;
  }
  // Quoting a drawing text both escapes its quotes and doubles its "%".
  EXPECT_EQ(quotedDrawingText("say \"50%\""), R"("say \"50%%\"")");
}

TEST(ToolArguments, AnAngleThatIsNoNumberCannotAddArguments) {
  EXPECT_EQ(angleArgument("-90"), "-90");
  // A number passes bare; anything else is quoted, so after splitting it stays one argument after
  // -rotate.
  EXPECT_EQ(angleArgument("90 -write /tmp/x"), "\"90 -write /tmp/x\"");
  const auto arguments = platform::splitCommandLine(
      ImageToolCommands("").rotatedFormatChange("90 -write /tmp/x", "/a.jpg", "/b.jpg"));
  EXPECT_EQ(arguments, (std::vector<std::string>{"convert", "-rotate", "90 -write /tmp/x", "/a.jpg",
                                                 "/b.jpg"}));
}

TEST(ToolArguments, PatternPathsAreRecognisedInFolderNamesToo) {
  // A pattern character anywhere in the path counts, including in a folder name such as "/e%d".
  for (const char* path :
       {"/x/o%d.jpg", "/x/o*.jpg", "/x/o?.jpg", "/x/o[1].jpg", "/x/o{a,b}.jpg", "/e%d/o.jpg"}) {
    EXPECT_TRUE(isPatternPath(path)) << path;
  }
  // Blanks, "@", "$", ";", quotes and Japanese text do not make a path a pattern.
  EXPECT_FALSE(isPatternPath("/x y/plain @ $;\"日本.jpg"));
}

}  // namespace
}  // namespace omr::reader
