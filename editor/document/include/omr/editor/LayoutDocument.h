#pragma once
// The layout editor's document: one sample image and the sheet layout placed on it
// (registration marks, answer ovals, multi-answer questions, image areas, score position),
// loaded from and written to a sheet layout file. No widgets and no message boxes: operations
// return their messages as data (see Messages.h).

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "omr/editor/Messages.h"
#include "omr/imaging/RgbImage.h"
#include "omr/platform/Result.h"

namespace omr::platform {
class ProfileText;
}

namespace omr::editor {

inline constexpr int kMaxMarkRecords = 10100;
inline constexpr int kMaxQuestions = 10100;  // size of the multi-answer flag table
inline constexpr int kMaxImageAreas = 100;
inline constexpr int kMaxKind = 8;

// Sizes of an image without a usable resolution, and the resolution they are made for.
inline constexpr int kDefaultOvalWidth = 36;
inline constexpr int kDefaultOvalHeight = 66;
inline constexpr int kDefaultMarkRadius = 14;
inline constexpr int kReferenceDpi = 300;

struct Point {
  int x = -1;
  int y = -1;
  friend bool operator==(const Point&, const Point&) = default;
};

// One answer oval: its centre, the question and choice it belongs to (both 0-based) and the
// question's kind (label alphabet, 0..8).
struct MarkRecord {
  int x = 0;
  int y = 0;
  int question = 0;
  int choice = 0;
  int kind = 0;
  friend bool operator==(const MarkRecord&, const MarkRecord&) = default;
};

// Corners in the order top-left, top-right, bottom-right, bottom-left.
struct ImageArea {
  std::array<Point, 4> corners;
  friend bool operator==(const ImageArea&, const ImageArea&) = default;
};

// Four clicked corners in any order, sorted by y, the upper two and the lower two by x, and
// returned as top-left, top-right, bottom-right, bottom-left.
ImageArea imageAreaFromCorners(std::array<Point, 4> clicked);

// The centres of `count` choices spread evenly from `first` to `last` (integer division of
// the product, as the clicks give it); one choice lies at `first`.
std::vector<Point> spreadChoices(Point first, Point last, int count);

// What a successful openImage reports: the resolution note for scans below 300 dpi.
struct OpenImageReport {
  std::optional<UserMessage> resolutionNote;
};

class LayoutDocument {
 public:
  LayoutDocument();

  // Decodes the image (the content decides the format) and takes its sizes from the JFIF
  // densities: with both above 71 the oval and mark sizes scale from 300 dpi. Clears the marks,
  // questions, registration marks and multi-answer flags; image areas and score position stay.
  // On failure the document is unchanged and the Error carries kImageLoadFailedText.
  // Leaves the document unmodified: the window asks about unsaved changes before opening.
  platform::Result<OpenImageReport> openImage(const std::filesystem::path& path);

  // Replaces the layout with the one in the file (the keys this editor writes; missing keys
  // take the format's defaults, and a missing file reads as an empty one, as the profile API
  // has it). Needs an open image, else kImageRequiredText.
  platform::Status importLayout(const std::filesystem::path& path);
  // The same from the file's bytes (CP932 text).
  platform::Status importLayoutBytes(std::string cp932Text);

  // The layout file text exactly as the editor writes it, in UTF-8 with "\n" line ends.
  std::string layoutText() const;

  // Writes layoutText() as CP932 with CR LF line ends, replacing the file atomically.
  // Refuses (kMarksNotSetText, file untouched) while mark 1 or 2 has a negative coordinate;
  // kSaveFailedText when the file cannot be written. Success clears the modified flag.
  platform::Status save(const std::filesystem::path& path);

  // --- editing -----------------------------------------------------------------------------
  // Every change marks the document modified.

  // index 0..2 for registration marks 1..3.
  void setRegistrationMark(int index, Point centre);
  void setMarkRadius(int radius);
  void setOvalSize(int width, int height);
  void setResolution(int dpiX, int dpiY);
  void setScorePosition(Point position);
  void setCurrentKind(int kind);            // clamped to 0..8
  void setChoicesPerQuestion(int choices);  // at least 1

  // Appends one oval record as it is (the question count grows to cover its question).
  // False, and nothing changes, when the list is full.
  bool addOval(const MarkRecord& record);

  // A new question (number = question count) with choicesPerQuestion() ovals spread evenly
  // from `first` to `last`, of the current kind, single-answer. With one choice per question
  // the oval lies at `first` and the question is made multi-answer. Returns the question
  // number, or -1 (nothing changed) when the ovals would not fit in the list.
  int addQuestion(Point first, Point last);

  // A new question with `choices` ovals at first, first + pitch, first + 2 pitch, ...
  int addQuestionWithPitch(Point first, Point pitch, int choices, int kind);

  // Moves oval `index` of marks() to `centre`.
  void moveOval(int index, Point centre);
  // Removes oval `index` of marks(); later ovals move up.
  bool removeOval(int index);
  // Inserts `record` before oval `index` (up to marks().size()). False, and nothing changes,
  // when the list is full.
  bool insertOval(int index, const MarkRecord& record);
  // Moves every oval by (dx, dy).
  void shiftOvals(int dx, int dy);

  // Removes the ovals of the last question; they stay redoable until a question is added.
  bool undoLastQuestion();
  bool redoQuestion();

  // Questions from 0 to kMaxQuestions - 1; others are ignored.
  void setMultiAnswer(int question, bool multi);

  // False, and nothing kept, when kMaxImageAreas areas exist.
  bool addImageArea(const ImageArea& area);
  bool removeImageArea(int index);

  void setModified(bool modified) { m_modified = modified; }

  // --- reading -------------------------------------------------------------------------------
  const std::filesystem::path& imagePath() const { return m_imagePath; }
  bool hasImage() const { return !m_picture.empty(); }
  const imaging::RgbImage& picture() const { return m_picture; }

  Point registrationMark(int index) const { return m_registrationMarks.at(index); }
  int markRadius() const { return m_markRadius; }
  int ovalWidth() const { return m_ovalWidth; }
  int ovalHeight() const { return m_ovalHeight; }
  int dpiX() const { return m_dpiX; }
  int dpiY() const { return m_dpiY; }
  Point scorePosition() const { return m_scorePosition; }
  int currentKind() const { return m_currentKind; }
  int choicesPerQuestion() const { return m_choicesPerQuestion; }

  std::span<const MarkRecord> marks() const {
    return {m_records.data(), static_cast<std::size_t>(m_markCount)};
  }
  int questionCount() const { return m_questionCount; }
  bool isMultiAnswer(int question) const;
  // Multi-answer questions below the question count, ascending.
  std::vector<int> multiAnswerQuestions() const;
  const std::vector<ImageArea>& imageAreas() const { return m_imageAreas; }
  bool isModified() const { return m_modified; }

 private:
  void clearLayout();
  platform::Status importProfile(const platform::ProfileText& profile);
  void discardRedo();
  int appendQuestion(const std::vector<Point>& centres, int kind);

  std::filesystem::path m_imagePath;
  imaging::RgbImage m_picture;

  std::array<Point, 3> m_registrationMarks{};
  int m_markRadius = kDefaultMarkRadius;
  int m_ovalWidth = kDefaultOvalWidth;
  int m_ovalHeight = kDefaultOvalHeight;
  int m_dpiX = -1;
  int m_dpiY = -1;
  Point m_scorePosition{};

  // Records in use come first; the ones after m_markCount are the redoable questions.
  std::vector<MarkRecord> m_records;
  int m_markCount = 0;
  int m_questionCount = 0;
  std::vector<std::uint8_t> m_multiAnswer;  // kMaxQuestions flags
  std::vector<ImageArea> m_imageAreas;

  int m_currentKind = 0;
  int m_choicesPerQuestion = 1;
  bool m_modified = false;
};

// The local date a suggested file name is built from.
struct LocalDate {
  int year = 2000;
  int month = 1;
  int day = 1;
};

// "マーク情報ファイル-YYMMDD-NNNN.ini", or "...-NNNN-<image file name>.ini" when imageFileName
// is not empty. randomValue is 0..9999 (the editor draws it as rand() * 9999 / 32767).
std::string suggestedFileName(const LocalDate& date, int randomValue,
                              const std::string& imageFileName);

}  // namespace omr::editor
