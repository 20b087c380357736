// The real outside tools on generated scans: conversion and rotation by the converter, a PDF
// bound by img2pdf and taken apart again by pdfimages, hostile file names, and drawing texts that
// arrive as written in the shipped font. Skipped, with the reason, where a tool is not installed
// (scripts/setup installs them).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "omr/testing/OutsideTools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "omr/imaging/Decode.h"
#include "omr/reader/ImageList.h"
#include "omr/reader/InputPreparation.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/ToolArguments.h"
#include "omr/sheetgen/Generator.h"
#include "omr/testing/TempDir.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using omr::testing::missingOutsideTool;

using testing::ScriptedPrompts;
namespace fs = std::filesystem;

imaging::RgbImage decoded(const fs::path& file) {
  auto image = imaging::decodeImageFile(file);
  EXPECT_TRUE(image) << file;
  return image ? std::move(*image) : imaging::RgbImage(1, 1);
}

// Mean difference of the red components of `turned` and `original` turned a quarter
// counter-clockwise (what "-rotate -90" does).
double differenceFromQuarterTurnLeft(const imaging::RgbImage& original,
                                     const imaging::RgbImage& turned) {
  double sum = 0;
  for (int y = 0; y < turned.height(); ++y) {
    for (int x = 0; x < turned.width(); ++x) {
      sum += std::abs(turned.pixel(x, y)[0] - original.pixel(original.width() - 1 - y, x)[0]);
    }
  }
  return sum / (double(turned.width()) * turned.height());
}

class RealToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = missingOutsideTool(); !missing.empty()) {
      GTEST_SKIP() << missing << " is not installed (scripts/setup installs it)";
    }
    m_settings.setText(setting::kComboRotateAngle, "なし");
    m_settings.setText(setting::kComboImageRotate, "-90");
  }

  // A small generated scan (100 dpi) written as a JPEG.
  fs::path scan(const fs::path& folder, const std::string& name, std::uint32_t seed = 1) {
    sheetgen::GeneratorOptions options;
    options.sheet.questions = 6;
    options.sheet.choices = 4;
    options.sheet.dpi = 100;
    options.seed = seed;
    options.outDir = folder;
    options.name = name;
    fs::create_directories(folder);
    auto files = sheetgen::writeSheetFiles(options);
    EXPECT_TRUE(files) << (files ? "" : files.error().message);
    return files ? files->image : fs::path();
  }

  omr::testing::TempDir m_dir;
  ScriptedPrompts m_prompts;
  Settings m_settings;
  ImageTools m_tools{m_prompts, defaultImageToolSetup()};
  PreparationContext m_context{m_prompts, m_settings, m_tools};
};

TEST_F(RealToolsTest, ConvertsAndTurnsAGeneratedScan) {
  const fs::path source = scan(m_dir / "in", "sheet");
  ASSERT_TRUE(m_tools.changeFormat(source, m_dir / "in" / "sheet.png"));
  const auto original = decoded(source);
  const auto png = decoded(m_dir / "in" / "sheet.png");
  EXPECT_EQ(png.width(), original.width());
  EXPECT_EQ(m_prompts.mainStatus.back(), "変換が正常終了しました。");

  const fs::path out = m_dir / "out";
  fs::create_directories(out);
  ASSERT_TRUE(rotateImages(m_context, {source.string()}, out.string()));
  EXPECT_EQ(m_settings.text(setting::kTxtSource), (out / "sheet-R.jpg").string() + "\r\n");
  const auto turned = decoded(out / "sheet-R.jpg");
  ASSERT_EQ(turned.width(), original.height());
  ASSERT_EQ(turned.height(), original.width());
  EXPECT_LT(differenceFromQuarterTurnLeft(original, turned), 4.0);
}

TEST_F(RealToolsTest, APdfOfTwoScansComesBackAsTwoJpegsInTheList) {
  const fs::path sheets = m_dir / "sheets";
  const fs::path first = scan(sheets, "a", 1);
  const fs::path second = scan(sheets, "b", 2);
  const fs::path pdf = sheets / "exam.pdf";
  const platform::Status bound = m_tools.bindPdf({first, second}, pdf, 100, 100);
  ASSERT_TRUE(bound) << bound.error().message;

  const fs::path out = m_dir / "jpeg";
  fs::create_directories(out);
  ASSERT_TRUE(convertPdfFiles(m_context, {pdf.string()}, out.string()));
  EXPECT_EQ(m_settings.text(setting::kTxtSource),
            (out / "exam-000.jpg").string() + "\r\n" + (out / "exam-001.jpg").string() + "\r\n");
  // The binder embeds JPEG data unchanged, and the extractor gives it back as it is.
  EXPECT_EQ(omr::testing::TempDir::read(out / "exam-000.jpg"), omr::testing::TempDir::read(first));
  EXPECT_EQ(omr::testing::TempDir::read(out / "exam-001.jpg"), omr::testing::TempDir::read(second));
}

TEST_F(RealToolsTest, HostileFileNamesAreOpenedAndWrittenAsNamed) {
  const fs::path folder = m_dir / "names $x;y";
  const fs::path source = scan(folder, "sheet");
  const auto original = decoded(source);
  // A decoy that a frame or number pattern in the name would pick instead.
  scan(folder, "i0", 2);
  fs::rename(folder / "i0.jpg", folder / "i0.png");
  for (const std::string name : {"答案 \"1\" @x", "i%d", "i[0]", "o*", "{a,b}"}) {
    const fs::path hostile = folder / (name + ".jpg");
    fs::copy_file(source, hostile);
    const fs::path turned = folder / (name + "-R.jpg");
    ASSERT_TRUE(m_tools.rotateJpeg("-90", hostile, turned)) << name;
    ASSERT_TRUE(fs::exists(turned)) << name;
    const auto image = decoded(turned);
    EXPECT_EQ(image.width(), original.height()) << name;
    EXPECT_LT(differenceFromQuarterTurnLeft(original, image), 4.0) << name;
  }
}

// The converter's own log of what it draws, written into the configuration folder beside a copy
// of the shipped font map.
class DrawnTextLog {
 public:
  explicit DrawnTextLog(const fs::path& folder) : m_folder(folder) {
    fs::create_directories(folder);
    fs::copy_file(defaultImageToolSetup().magickConfigFolder / "type.xml", folder / "type.xml");
    std::ofstream(folder / "log.xml")
        << "<?xml version=\"1.0\"?>\n<logmap>\n  <log events=\"Annotate\"/>\n"
           "  <log output=\"file\"/>\n  <log filename=\""
        << (folder / "annotate-%g.log").string() << "\"/>\n  <log format=\"%e\"/>\n</logmap>\n";
  }
  std::string text() const { return omr::testing::TempDir::read(m_folder / "annotate-0.log"); }

 private:
  fs::path m_folder;
};

TEST_F(RealToolsTest, DrawingTextsArriveAsWrittenInTheShippedFont) {
  ASSERT_FALSE(defaultImageToolSetup().magickConfigFolder.empty())
      << "type.xml is not beside the tests";
  const fs::path secret = m_dir.write("secret.txt", "SECRET");
  const std::vector<std::string> texts = {
      "△点", "100%", "%w", "@" + secret.string(), R"(a\nb)", "say \"ア\" $HOME;x"};
  const DrawnTextLog log(m_dir / "magick");
  ImageTools tools(m_prompts, {{}, m_dir / "magick", kToolWaitLimit});
  std::string options = " -fill red -font MS-Mincho-&-MS-PMincho -pointsize 40 ";
  for (const std::string& text : texts)
    options += "-annotate +20+60 " + quotedDrawingText(text) + " ";

  const fs::path source = scan(m_dir / "in", "sheet");
  const fs::path drawn = m_dir / "in" / "drawn.png";
  ASSERT_TRUE(tools.convertWithOptions(options, source, drawn, StatusLine::ResultPanel));
  EXPECT_EQ(m_prompts.resultPanelStatus.back(), "変換が正常終了しました。");
  const std::string drawnTexts = log.text();
  for (const std::string& text : texts) {
    EXPECT_NE(drawnTexts.find("text: " + text + ";"), std::string::npos) << text << "\n"
                                                                         << drawnTexts;
  }
  EXPECT_EQ(drawnTexts.find("SECRET"), std::string::npos);
  EXPECT_NE(drawnTexts.find("ipam.ttf"), std::string::npos) << "the font map was not used";

  // The marks have ink: a missing glyph would draw nothing.
  const auto image = decoded(drawn);
  int red = 0;
  for (int y = 20; y < 70; ++y) {
    for (int x = 20; x < 120; ++x) {
      const auto* p = image.pixel(x, y);
      if (p[0] > 200 && p[1] < 80 && p[2] < 80) ++red;
    }
  }
  EXPECT_GT(red, 100);
}

}  // namespace
}  // namespace omr::reader
