/*
 * Tests layoutContentProblem on layouts written by the sheet generator, each altered in one way.
 * Each expected message must open the problem text, and the file's path must end it after "：".
 * Further tests cover three cases. Unaltered layouts must pass at several resolutions. Sizes are
 * bounded by the span the zero marks cover. The run's input checks must pass the same message on
 * for front and back layouts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "omr/platform/CodePage.h"
#include "omr/platform/Profile.h"
#include "omr/reader/InputList.h"
#include "omr/reader/LayoutFileCheck.h"
#include "omr/sheetgen/Generator.h"
#include "omr/testing/TempDir.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;
using omr::testing::TempDir;

// A real layout as the layout editor writes it: CP932, CR LF, comments before [ZEROMARK].
fs::path writeRealLayout(const TempDir& dir, const std::string& name, int dpi = 300) {
  // 20 questions of 5 choices give 100 ovals. withOverlongMarkSection numbers its entries after
  // these.
  sheetgen::GeneratorOptions options;
  options.sheet.questions = 20;
  options.sheet.choices = 5;
  options.sheet.dpi = dpi;
  options.sheet.imageAreas = true;
  options.layoutOnly = true;
  options.outDir = dir.path();
  options.name = name;
  auto written = sheetgen::writeSheetFiles(options);
  EXPECT_TRUE(written.ok());
  return written.value().layout;
}

// The text goes from CP932 through UTF-8 to UTF-16 little-endian behind the FF FE mark, low byte
// first for each unit.
std::string utf16WithByteOrderMark(const std::string& cp932) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : platform::utf8ToUtf16(platform::cp932ToUtf8Lossy(cp932))) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The real layout's MARK lines taken out, keeping the section and its sizes.
std::string withoutMarkEntries(const std::string& text) {
  std::string kept;
  for (std::size_t begin = 0; begin < text.size();) {
    // For a last line without '\n', find gives npos, so min picks size-1 and end becomes size. The
    // line is kept whole.
    const std::size_t end = std::min(text.find('\n', begin), text.size() - 1) + 1;
    const std::string line = text.substr(begin, end - begin);
    // Only entry lines are dropped. "[MARK]" and "OVALMARK_…" lines do not start with "MARK" and
    // stay.
    if (!line.starts_with("MARK")) kept += line;
    begin = end;
  }
  return kept;
}

// More MARK entries than the engine's section buffer holds (about 14,000 ovals, 2,800 questions).
std::string withOverlongMarkSection(const std::string& text) {
  constexpr int kFirst = 100;  // the real layout numbers its 20 x 5 ovals from 0 to 99
  std::string entries;
  for (int n = kFirst; n < kFirst + 14000; ++n) {
    // Each entry is question, choice, x, y, 0. For example, n = 100 gives
    // "MARK100=40,0,300,400,0". n = 14099 gives question 2839.
    entries += "MARK" + std::to_string(n) + "=" + std::to_string(20 + n / 5) + "," +
               std::to_string(n % 5) + ",300,400,0\r\n";
  }
  std::string result = text;
  // Inserting before [IMAGEAREA] puts the entries at the end of the section just before it.
  result.insert(result.find("[IMAGEAREA]"), entries);
  return result;
}

struct Variant {
  std::string name;
  std::function<void(const fs::path&)> alter;
  std::string message;  // the message without "：" + path; empty when the layout passes
};

// The ASSERT inside the lambda ends only the lambda, not the test.
std::function<void(const fs::path&)> setKey(std::string section, std::string key,
                                            std::string value) {
  return [=](const fs::path& file) {
    ASSERT_TRUE(platform::writeProfileString(file, section, key, value).ok());
  };
}

std::function<void(const fs::path&)> rewrite(
    std::function<std::string(const std::string&)> change) {
  return [=](const fs::path& file) {
    const std::string bytes = TempDir::read(file);
    // Truncation replaces the whole file with the changed bytes.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << change(bytes);
  };
}

constexpr const char* kOvalSizeAdvice =
    "は大きさとして正しくありません。2～1000の整数で指定してください";
constexpr const char* kRadiusAdvice =
    "は大きさとして正しくありません。1～500の整数で指定してください";
constexpr const char* kImageRange = "は画像の範囲外です（0～19999）";

TEST(LayoutFileCheck, NamesTheProblemOfEachUnreadableLayout) {
  // Each variant names one alteration and the message expected for it. The empty message in the
  // first variant means the unaltered layout must pass.
  const std::vector<Variant> variants = {
      {"as written", [](const fs::path&) {}, ""},
      {"zero width", setKey("MARK", "OVALMARK_WIDTH", "0"),
       std::string("マーク情報ファイルのOVALMARK_WIDTH=0") + kOvalSizeAdvice},
      {"width 1 halves to 0", setKey("MARK", "OVALMARK_WIDTH", "1"),
       std::string("マーク情報ファイルのOVALMARK_WIDTH=1") + kOvalSizeAdvice},
      {"width not a number", setKey("MARK", "OVALMARK_WIDTH", "abc"),
       std::string("マーク情報ファイルのOVALMARK_WIDTH=abc") + kOvalSizeAdvice},
      {"negative height", setKey("MARK", "OVALMARK_HEIGHT", "-66"),
       std::string("マーク情報ファイルのOVALMARK_HEIGHT=-66") + kOvalSizeAdvice},
      {"huge height", setKey("MARK", "OVALMARK_HEIGHT", "2147483647"),
       std::string("マーク情報ファイルのOVALMARK_HEIGHT=2147483647") + kOvalSizeAdvice},
      {"zero radius", setKey("ZEROMARK", "ZEROMARK_RADIUS", "0"),
       std::string("マーク情報ファイルのZEROMARK_RADIUS=0") + kRadiusAdvice},
      {"radius 4000", setKey("ZEROMARK", "ZEROMARK_RADIUS", "4000"),
       std::string("マーク情報ファイルのZEROMARK_RADIUS=4000") + kRadiusAdvice},
      {"radius 13000", setKey("ZEROMARK", "ZEROMARK_RADIUS", "13000"),
       std::string("マーク情報ファイルのZEROMARK_RADIUS=13000") + kRadiusAdvice},
      {"mark beyond any image", setKey("ZEROMARK", "ZEROMARK2_X", "25000"),
       std::string("マーク情報ファイルのZEROMARK2_X=25000") + kImageRange},
      {"negative mark", setKey("ZEROMARK", "ZEROMARK1_Y", "-3"),
       std::string("マーク情報ファイルのZEROMARK1_Y=-3") + kImageRange},
      {"mark 3 not placed",
       [](const fs::path& f) {
         // Setting both coordinates to -1 leaves mark 3 unplaced. The empty message below expects
         // that to pass.
         setKey("ZEROMARK", "ZEROMARK3_X", "-1")(f);
         setKey("ZEROMARK", "ZEROMARK3_Y", "-1")(f);
       },
       ""},
      {"oval beyond any image", setKey("MARK", "MARK7", "1,2,300,20000,0"),
       std::string("マーク情報ファイルの問題番号1・選択肢番号2のマークの位置（300,20000）") +
           kImageRange},
      {"image area beyond any image",
       setKey("IMAGEAREA", "IMAGEAREA1", "10,10,90000,10,90000,50,10,50"),
       std::string("マーク情報ファイルのIMAGEAREA1の座標") + kImageRange},
      {"question beyond the engine's tables", setKey("MARK", "MARK100", "10000,0,300,400,0"),
       "マーク情報ファイルの問題番号10000は読み取れる範囲外です（0～9999）"},
      {"choice beyond the engine's tables", setKey("MARK", "MARK100", "3,256,300,400,0"),
       "マーク情報ファイルの選択肢番号256は読み取れる範囲外です（0～255）"},
      {"no marks", rewrite(withoutMarkEntries),
       "マーク情報ファイルにマークの定義（[MARK]のMARK0=…）がありません"},
      {"MARK0= inside another entry, where the engine finds it too",
       rewrite([](const std::string& t) { return replaceAll(t, "\r\nMARK0=", "\r\nXMARK0="); }),
       ""},
      {"MARK section beyond the read buffer", rewrite(withOverlongMarkSection),
       "マーク情報ファイルの[MARK]セクションが長すぎるため、全14104行のうち先頭の"},
      {"empty", rewrite([](const std::string&) { return std::string(); }),
       "マーク情報ファイルが空です"},
      {"blank lines only", rewrite([](const std::string&) { return std::string("\r\n \r\n"); }),
       "マーク情報ファイルが空です"},
      {"UTF-16", rewrite(utf16WithByteOrderMark),
       "マーク情報ファイルの文字コード（UTF-16など）は読み取れません。Shift-JISで保存してください"},
      {"CR line ends only",
       rewrite([](const std::string& t) { return replaceAll(t, "\r\n", "\r"); }),
       "マーク情報ファイルの改行コード（CRのみ）は読み取れません。改行をCR "
       "LFにして保存してください"},
      {"LF line ends only",
       rewrite([](const std::string& t) { return replaceAll(t, "\r\n", "\n"); }), ""},
      {"byte-order mark before a comment",
       rewrite([](const std::string& t) { return "\xEF\xBB\xBF" + t; }), ""},
      {"byte-order mark before the first section", rewrite([](const std::string& t) {
         // The leading comments are cut, so the byte-order mark sits directly before "[ZEROMARK]".
         // In the previous variant it sits before a comment line.
         return "\xEF\xBB\xBF" + t.substr(t.find("[ZEROMARK]"));
       }),
       "マーク情報ファイルの先頭にBOM（バイト順マーク）があり、最初のセクションを読み取れません。BO"
       "Mなしで保存してください"},
  };
  const TempDir dir;
  // Each variant gets a fresh file, so no alteration carries over to the next.
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const Variant& v = variants[i];
    const fs::path file = writeRealLayout(dir, "layout" + std::to_string(i));
    v.alter(file);
    const auto problem = layoutContentProblem(file);
    if (v.message.empty()) {
      EXPECT_EQ(problem, std::nullopt) << v.name;
      continue;
    }
    ASSERT_TRUE(problem.has_value()) << v.name;
    // starts_with lets a message carry further details after the expected part, as the
    // overlong-section message does.
    EXPECT_TRUE(problem->starts_with(v.message)) << v.name << ": " << *problem;
    EXPECT_TRUE(problem->ends_with("：" + file.string())) << v.name << ": " << *problem;
  }
}

TEST(LayoutFileCheck, PassesRealLayoutsAtEveryResolution) {
  const TempDir dir;
  for (const int dpi : {200, 300, 600}) {
    EXPECT_EQ(layoutContentProblem(writeRealLayout(dir, "sheet" + std::to_string(dpi), dpi)),
              std::nullopt)
        << dpi;
  }
  // The path given by OMR_SAMPLE_LAYOUT is checked as well.
  EXPECT_EQ(layoutContentProblem(fs::path(OMR_SAMPLE_LAYOUT)), std::nullopt);
}

// Marks or ovals larger than the sheet the layout's own marks span are no real sheet's.
TEST(LayoutFileCheck, SizesMayNotExceedTheSheetTheMarksSpan) {
  const TempDir dir;
  // The zero marks run from x 10 to x 400. The expected upper bound 390 in the message below is
  // 400 − 10.
  const fs::path file =
      dir.write("small.ini",
                "[ZEROMARK]\r\nZEROMARK_RADIUS=14\r\nZEROMARK1_X=10\r\nZEROMARK1_Y=300\r\n"
                "ZEROMARK2_X=400\r\nZEROMARK2_Y=300\r\n[MARK]\r\nOVALMARK_WIDTH=36\r\n"
                "OVALMARK_HEIGHT=600\r\nMARK0=0,0,100,100,0\r\n");
  EXPECT_EQ(layoutContentProblem(file),
            "マーク情報ファイルのOVALMARK_HEIGHT="
            "600は大きさとして正しくありません。2～390の整数で指定してください：" +
                file.string());
  // A height of 66 lies within 2 to 390, so the same file then passes.
  ASSERT_TRUE(platform::writeProfileString(file, "MARK", "OVALMARK_HEIGHT", "66").ok());
  EXPECT_EQ(layoutContentProblem(file), std::nullopt);
}

// The batch run's input checks refuse a broken front or back layout before anything is read,
// with the file's own message.
TEST(LayoutFileCheck, RunInputChecksRefuseBrokenFrontAndBackLayouts) {
  const TempDir dir;
  const fs::path good = writeRealLayout(dir, "good");
  const fs::path bad = writeRealLayout(dir, "bad");
  ASSERT_TRUE(platform::writeProfileString(bad, "MARK", "OVALMARK_WIDTH", "0").ok());
  const std::string message =
      std::string("マーク情報ファイルのOVALMARK_WIDTH=0") + kOvalSizeAdvice + "：" + bad.string();

  // Only the layout decides the outcome here; the image name stays "a.jpg".
  EXPECT_EQ(checkRunInputs("a.jpg", good.string()), std::nullopt);
  ASSERT_TRUE(checkRunInputs("a.jpg", bad.string()).has_value());
  EXPECT_EQ(checkRunInputs("a.jpg", bad.string())->message, message);

  EXPECT_EQ(checkBackLayoutFile(true, good.string()), std::nullopt);
  // With the first argument false, the back layout is not checked, so even the broken file passes.
  EXPECT_EQ(checkBackLayoutFile(false, bad.string()), std::nullopt);
  ASSERT_TRUE(checkBackLayoutFile(true, bad.string()).has_value());
  EXPECT_EQ(checkBackLayoutFile(true, bad.string())->message, message);
  // A missing back layout gives the message that the file does not exist, followed by its path.
  ASSERT_TRUE(checkBackLayoutFile(true, (dir / "none.ini").string()).has_value());
  EXPECT_EQ(checkBackLayoutFile(true, (dir / "none.ini").string())->message,
            "マーク情報ファイルが存在しません：" + (dir / "none.ini").string());
}

}  // namespace
}  // namespace omr::reader
