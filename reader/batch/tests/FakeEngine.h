/*
 * A ReadingEngine for tests that answers from per-image scripts and logs every call as text.
 * putIniFilename and putImageFilename set the current layout and image paths. run, result and
 * option then look those paths up in the public maps. Looking up an image path that was never
 * scripted inserts a default FakeImage, so it reports status 0 and result "1,2". Tests compare
 * calls against the expected sequence, so the image path must be put before run or result for its
 * script to apply.
 */
#pragma once
// A scripted engine: per image file what it reports; records every call.

#include <map>
#include <string>
#include <vector>

#include "omr/reader/ReadingEngine.h"

namespace omr::reader::testing {

// The defaults are what any unscripted image reports.
struct FakeImage {
  int status = 0;
  std::string result = "1,2";
  std::string reliability = "5.0,6.0";
  std::string markKinds = "0,0";
  std::string markedCounts = "1,1";
  int rotated = 0;
  int skew = 3;
  int imageDpi = 300;
  std::string multiQuestions;       // QUESTIONS text
  // Indexed by the value passed to get_multi_dots_per_question.
  std::vector<std::string> dotLists;
};

class FakeEngine : public ReadingEngine {
 public:
  std::map<std::string, FakeImage> images;  // by image path
  std::map<std::string, int> editorDpi;     // by layout path (default 300)
  std::map<std::string, int> areaCount;     // by layout path (default 0)
  // Entries look like "put_IniFilename <path>", "Run", "get_Result", or for option the action, the
  // value and the text when it is not empty.
  std::vector<std::string> calls;

  void putIniFilename(const std::string& file) override {
    m_layout = file;
    calls.push_back("put_IniFilename " + file);
  }
  void putImageFilename(const std::string& file) override {
    m_image = file;
    calls.push_back("put_ImageFilename " + file);
  }
  int run() override {
    calls.push_back("Run");
    // Through std::map::operator[], an unknown path is added with FakeImage defaults and gives
    // status 0.
    return images[m_image].status;
  }
  std::pair<std::string, std::string> result() override {
    calls.push_back("get_Result");
    return {images[m_image].result, images[m_image].reliability};
  }
  OptionAnswer option(const std::string& action, std::int32_t value, const std::string& text) override {
    // For example, option("get_dpi_x", 0, "/s/a.jpg") logs "get_dpi_x 0 /s/a.jpg".
    calls.push_back(action + " " + std::to_string(value) + (text.empty() ? "" : " " + text));
    // The reference stays valid even if images[text] below inserts a new entry, because std::map
    // insertion moves no existing element.
    const FakeImage& image = images[m_image];
    OptionAnswer a;
    if (action == "get_editor_dpi_x") a.retValue = editorDpi.count(m_layout) ? editorDpi[m_layout] : 300;
    // The resolution is taken from the image named in text, not from the current image.
    if (action == "get_dpi_x") a.retValue = images[text].imageDpi;
    if (action == "get_imagearea_count") a.retValue = areaCount.count(m_layout) ? areaCount[m_layout] : 0;
    if (action == "get_markkinds") a.retText = image.markKinds;
    if (action == "get_marked_counts") a.retText = image.markedCounts;
    if (action == "chk_rotate") a.retValue = image.rotated;
    if (action == "get_skew_size") a.retValue = image.skew;
    // These offsets are fixed for every image.
    if (action == "get_diffzero_x") a.retValue = 7;
    if (action == "get_diffzero_y") a.retValue = -4;
    if (action == "get_multi_questions") a.retText = image.multiQuestions;
    if (action == "get_multi_dots_per_question") {
      // An index outside dotLists gives empty text.
      a.retText = value >= 0 && value < static_cast<int>(image.dotLists.size()) ? image.dotLists[static_cast<std::size_t>(value)] : "";
    }
    return a;
  }

 private:
  std::string m_layout;
  std::string m_image;
};

}  // namespace omr::reader::testing
