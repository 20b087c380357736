// Writing the layout file: the text, then the bytes on disk.

#include <charconv>

#include "AtomicFile.h"
#include "omr/editor/LayoutDocument.h"
#include "omr/platform/CodePage.h"

namespace omr::editor {
namespace {

// Constants the editor always writes, whatever a file it imported said: the reading program
// tunes these per run, not per layout.
constexpr int kZeroMarkColorMin = 150;
constexpr double kZeroMarkRate = 0.5;
constexpr int kOvalColorMin = 120;
constexpr int kOvalColorMax = 200;

// Writes one "KEY=value" line with the value in decimal. Lines end in a bare '\n' here; withCrLf
// turns them into CR LF only when saving.
void appendKey(std::string& out, const char* key, int value) {
  out += key;
  out += '=';
  out += std::to_string(value);
  out += '\n';
}

void appendHeader(std::string& out) {
  out += ";\n;\n";
  out += "; ＝の両側に空白を含まないように記述してください。\n";
  out += ";\n;\n\n";
}

// Writes all three registration marks as stored, so an unplaced one goes out with its negative
// coordinates. The colour minimum and the rate follow as fixed constants.
void appendZeroMarks(std::string& out, const LayoutDocument& doc) {
  static constexpr const char* kKeys[3][2] = {{"ZEROMARK1_X", "ZEROMARK1_Y"},
                                              {"ZEROMARK2_X", "ZEROMARK2_Y"},
                                              {"ZEROMARK3_X", "ZEROMARK3_Y"}};
  out += "[ZEROMARK]\n";
  appendKey(out, "ZEROMARK_RADIUS", doc.markRadius());
  for (int i = 0; i < 3; ++i) {
    appendKey(out, kKeys[i][0], doc.registrationMark(i).x);
    appendKey(out, kKeys[i][1], doc.registrationMark(i).y);
  }
  appendKey(out, "ZEROMARK_COLOR_MIN", kZeroMarkColorMin);
  // "%f" without the process locale: a host program may have switched LC_NUMERIC.
  char rate[32];
  // With fixed format and precision 6, 0.5 becomes "0.500000", the same digits as the default
  // "%f". to_chars adds no terminating null, so written.ptr marks where the text ends.
  const auto written =
      std::to_chars(rate, rate + sizeof rate, kZeroMarkRate, std::chars_format::fixed, 6);
  out += "ZEROMARK_RATE=";
  out.append(rate, written.ptr);
  out += '\n';
  out += "\n\n";
}

void appendMarks(std::string& out, const LayoutDocument& doc) {
  out += "[MARK]\n";
  appendKey(out, "OVALMARK_WIDTH", doc.ovalWidth());
  appendKey(out, "OVALMARK_HEIGHT", doc.ovalHeight());
  appendKey(out, "OVALMARK_COLOR_MIN", kOvalColorMin);
  appendKey(out, "OVALMARK_COLOR_MAX", kOvalColorMax);
  // Numbers the records from 0 in list order (MARK0, MARK1, …). Each line's fields are question,
  // choice, x, y, kind.
  int n = 0;
  for (const MarkRecord& r : doc.marks()) {
    out += "MARK" + std::to_string(n++) + "=" + std::to_string(r.question) + "," +
           std::to_string(r.choice) + "," + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
           std::to_string(r.kind) + "\n";
  }
  out += "\n\n";
}

void appendImageAreas(std::string& out, const LayoutDocument& doc) {
  out += "[IMAGEAREA]\n";
  int n = 0;
  for (const ImageArea& area : doc.imageAreas()) {
    // Joins the corners as x,y pairs separated by commas. For example,
    // IMAGEAREA0=10,20,30,20,30,40,10,40.
    out += "IMAGEAREA" + std::to_string(n++) + "=";
    for (std::size_t i = 0; i < area.corners.size(); ++i) {
      if (i > 0) out += ',';
      out += std::to_string(area.corners[i].x) + "," + std::to_string(area.corners[i].y);
    }
    out += '\n';
  }
  out += "\n\n";
}

void appendMulti(std::string& out, const LayoutDocument& doc) {
  // With no multi-answer questions the key is still written, as an empty "QUESTIONS=".
  out += "[MULTI]\nQUESTIONS=";
  bool first = true;
  for (const int q : doc.multiAnswerQuestions()) {
    if (!first) out += ',';
    out += std::to_string(q);
    first = false;
  }
  out += "\n\n\n";
}

void appendSystemAndFeedback(std::string& out, const LayoutDocument& doc) {
  out += "[SYSTEM]\n";
  appendKey(out, "DPI_X", doc.dpiX());
  appendKey(out, "DPI_Y", doc.dpiY());
  out += "DEBUG=\n\n\n";
  out += "[FEEDBACK]\n";
  const Point score = doc.scorePosition();
  // The score keys are written only when both coordinates are 0 or more. Otherwise a blank line
  // stands in, and a later import reads the -1 defaults for both.
  if (score.x >= 0 && score.y >= 0) {
    appendKey(out, "SCORE_X", score.x);
    appendKey(out, "SCORE_Y", score.y);
  } else {
    out += '\n';
  }
  out += '\n';
}

// Puts a '\r' before every '\n' without looking for an existing '\r', so the text must use bare
// '\n'. The reserve is only an estimate of the line count; the string grows past it when needed.
std::string withCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

// Builds UTF-8 text with '\n' line ends, section by section. Sections are written in a fixed
// order: header, ZEROMARK, MARK, IMAGEAREA, MULTI, SYSTEM, FEEDBACK.
std::string LayoutDocument::layoutText() const {
  std::string out;
  appendHeader(out);
  appendZeroMarks(out, *this);
  appendMarks(out, *this);
  appendImageAreas(out, *this);
  appendMulti(out, *this);
  appendSystemAndFeedback(out, *this);
  return out;
}

platform::Status LayoutDocument::save(const std::filesystem::path& path) {
  // Only registration marks 1 and 2 must be placed; mark 3 may keep negative coordinates and still
  // be saved.
  for (int i = 0; i < 2; ++i) {
    if (m_registrationMarks[static_cast<std::size_t>(i)].x < 0 ||
        m_registrationMarks[static_cast<std::size_t>(i)].y < 0) {
      return platform::Error{std::string(kMarksNotSetText)};
    }
  }
  // The CP932 conversion yields an empty optional when it fails. That failure and a failed write
  // both return kSaveFailedText, and the document stays modified.
  const auto cp932 = platform::utf8ToCp932(layoutText());
  if (!cp932 || !detail::writeFileAtomically(path, withCrLf(*cp932))) {
    return platform::Error{std::string(kSaveFailedText)};
  }
  // The modified flag clears only after the whole file was written.
  m_modified = false;
  return platform::success();
}

}  // namespace omr::editor
