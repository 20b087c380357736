// Input a careless or hostile user may hand the engine: layout values far beyond any sheet, and a
// pipe named like a scan. Each must end quickly with a plain outcome. The tests carry a CTest
// timeout, so a hang fails them instead of stopping the suite.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "EngineState.h"
#include "Options.h"
#include "Run.h"
#include "omr/sheetgen/Generator.h"
#include "omr/testing/TempDir.h"

namespace omr::engine {
namespace {

// The layout text with KEY's value replaced.
std::string withValue(const std::string& layout, const std::string& key, const std::string& value) {
  const std::regex line("(^|\n)" + key + "=[^\r\n]*");
  EXPECT_TRUE(std::regex_search(layout, line)) << key;
  return std::regex_replace(layout, line, "$1" + key + "=" + value);
}

struct AbsurdValue {
  const char* key;
  const char* value;
  int status;  // 0: the sheet is read; -3: no registration marks
};

// Discs and ovals larger than any image, positions at the ends of the int range, rates that are
// no number: no overflow, no allocation from the value, no work beyond the image.
TEST(HostileInput, AbsurdLayoutValuesEndInAReadingOrMarksNotFound) {
  const omr::testing::TempDir dir;
  sheetgen::GeneratorOptions options;
  options.sheet.questions = 12;
  options.sheet.choices = 5;
  options.sheet.dpi = 200;  // below the high-resolution step: every disc and oval pixel is read
  options.outDir = dir.path();
  auto files = sheetgen::writeSheetFiles(options);
  ASSERT_TRUE(files) << files.error().message;
  const std::string original = omr::testing::TempDir::read(files->layout);

  const AbsurdValue values[] = {
      {"ZEROMARK_RADIUS", "4000", -3},
      {"ZEROMARK_RADIUS", "13000", -3},
      {"ZEROMARK_RADIUS", "2147483647", -3},
      {"ZEROMARK_RADIUS", "-2147483648", -3},
      {"ZEROMARK_RATE", "nan", -3},
      {"ZEROMARK1_X", "2147483647", -3},
      {"ZEROMARK2_Y", "-2147483648", -3},
      {"ZEROMARK3_X", "2147483647", -3},
      {"OVALMARK_HEIGHT", "2147483647", 0},
      {"OVALMARK_WIDTH", "2147483647", 0},
      {"OVALMARK_WIDTH", "-2147483648", 0},
  };
  for (const AbsurdValue& v : values) {
    const std::string what = std::string(v.key) + "=" + v.value;
    const auto layout = dir.write("absurd.ini", withValue(original, v.key, v.value));
    EngineState state;
    loadLayoutInto(state, layout.string());
    // The tinted debug image walks every searched disc and sampled oval once more.
    state.options.debugFileName = (dir / "debug.jpg").string();
    int rotated = 0;
    EXPECT_EQ(runSheet(state, files->image.string(), rotated), v.status) << what;
    if (v.status == 0) {
      EXPECT_EQ(state.results.answers.size(), 12u) << what;
    }
  }
}

// Opening a pipe for reading waits for a writer: the run and the density queries must refuse it
// at once instead.
TEST(HostileInput, APipeNamedLikeAScanIsNotLoadableAtOnce) {
  const omr::testing::TempDir dir;
  const auto pipe = dir / "b.jpg";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EngineState state;
  int rotated = 0;
  EXPECT_EQ(runSheet(state, pipe.string(), rotated), -2);
  for (const char* action : {"get_dpi_x", "get_dpi_y"}) {
    const OptionReply reply = applyOption(state, OptionRequest{action, 0, pipe.string(), 0});
    EXPECT_EQ(reply.ret, 0) << action;
    EXPECT_EQ(reply.retValue, -1) << action;
  }
}

}  // namespace
}  // namespace omr::engine
