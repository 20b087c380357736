// Whole-stack scans: answer sheets made by sheetgen go through the folder feeder, are saved as
// JPEG, BMP and PNG pages, and the engine reads the answers sheetgen put on them; and one page
// from SANE's "test" device is saved as a file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingWindow.h"
#include "omr/capture/PageSaver.h"
#include "omr/imaging/Decode.h"
#include "omr/testing/OutsideTools.h"
#include "omr/testing/TempDir.h"

namespace omr::capture {
namespace {

namespace fs = std::filesystem;
using testing::RecordingWindow;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// sheetgen's answers as the engine's result string: 1-based choices joined by ",".
std::string expectedResult(const fs::path& expectedFile) {
  std::ifstream in(expectedFile);
  std::string line;
  std::string result;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    int question = 0;
    int answer = 0;
    std::istringstream(line) >> question >> answer;
    result += (result.empty() ? "" : ",") + std::to_string(answer);
  }
  return result;
}

std::string resultLine(const std::string& report) {
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("result=", 0) == 0) return line.substr(7);
  }
  return "(no result) " + report;
}

class ScannedSheets : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("OMR_REGISTRY_FILE", (m_dir / "registry").c_str(), 1);
    fs::create_directories(m_feeder);
    fs::create_directories(m_saved);
    m_window.session = &m_session;
  }
  void TearDown() override { m_session.TwShutdown(); }

  // Every page that arrived saved with the next format in turn (JPEG, BMP, PNG, JPEG, ...).
  std::vector<fs::path> saveArrivals() {
    PageOptions options;
    options.naming.folder = m_saved;
    options.naming.prefix = "scan";
    std::vector<fs::path> files;
    for (std::size_t i = 0; i < m_window.arrivals.size(); ++i) {
      if (!m_window.arrivals[i].page) continue;
      options.naming.format = PageFormat(i % 3);
      const SavedPage saved = savePage(std::move(*m_window.arrivals[i].page), options, {});
      EXPECT_EQ(saved.error, "");
      files.push_back(saved.file);
    }
    return files;
  }

  omr::testing::TempDir m_dir;
  fs::path m_feeder = m_dir / "feeder";
  fs::path m_saved = m_dir / "saved";
  RecordingWindow m_window;
  TwainSession m_session{m_window, SOURCE_MANAGER};
};

TEST_F(ScannedSheets, SavedJpegBmpAndPngPagesReadAsSheetgenAnsweredThem) {
  ::setenv("OMR_TWAIN_FOLDER", m_feeder.c_str(), 1);
  ASSERT_EQ(omr::testing::outputOf(std::string(REGSVR) + " " + TAVRIN_LIBRARY).find("succeeded") ==
                std::string::npos,
            false);
  const char* seeds[] = {"3", "4", "5"};
  for (int i = 0; i < 3; ++i) {
    const std::string name = "sheet" + std::to_string(i + 1);
    omr::testing::outputOf(std::string(SHEETGEN) + " --out " + quoted(m_dir.path()) + " --name " +
                           name + " --questions 10 --choices 5 --dpi 150 --seed " + seeds[i]);
    fs::rename(m_dir / (name + ".jpg"), m_feeder / (name + ".jpg"));
  }

  ASSERT_TRUE(m_session.TwAcquire(true, 3));
  m_window.runEvents();
  const std::vector<fs::path> files = saveArrivals();
  ::unsetenv("OMR_TWAIN_FOLDER");

  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[1].filename(), "scan0002.bmp");
  for (int i = 0; i < 3; ++i) {
    const fs::path layout = m_dir / ("sheet" + std::to_string(i + 1) + ".ini");
    const std::string report = omr::testing::outputOf(std::string(TAVRIN_READ) + " " +
                                                      quoted(layout) + " " + quoted(files[i]));
    EXPECT_EQ(resultLine(report),
              expectedResult(m_dir / ("sheet" + std::to_string(i + 1) + ".expected")))
        << files[i];
  }
}

TEST_F(ScannedSheets, OnePageFromSanesTestDeviceBecomesAFile) {
  // SANE's test backend, enabled for this process alone with its usual settings (without them
  // its pages are one pixel).
  fs::create_directories(m_dir / "sane");
  std::ofstream(m_dir / "sane" / "dll.conf") << "test\n";
  std::error_code ignored;
  fs::copy_file("/etc/sane.d/test.conf", m_dir / "sane" / "test.conf", ignored);
  ::setenv("SANE_CONFIG_DIR", (m_dir / "sane").c_str(), 1);
  ::unsetenv("OMR_TWAIN_FOLDER");
  ::unsetenv("OMR_TWAIN_FLATBED_FOLDER");

  m_session.chooseSource("test:0");
  if (!m_session.TwAcquire(false, 3)) GTEST_SKIP() << "SANE's test device is not available";
  m_window.runEvents();
  const std::vector<fs::path> files = saveArrivals();
  ASSERT_FALSE(files.empty());
  auto image = imaging::decodeImageFile(files[0]);
  ASSERT_TRUE(image.ok()) << files[0];
  EXPECT_GT(image->width(), 100);
  EXPECT_FALSE(m_session.managerOpen());
}

}  // namespace
}  // namespace omr::capture
