/*
 * Builds the per-answer file's lines: for each question column before the first digital column,
 * how many sheets marked each choice. countColumn tallies one column's labels over every sheet
 * row, and perAnswerFileLines writes the heading block, then lines for numbers 1 to maxChoices,
 * then lines for letters, then a line of unmarked counts. A count shows only where the column's
 * mark kind matches the line's alphabet; every other column gets 0.
 */
#include "omr/reader/PerAnswerFile.h"

#include <map>

#include "CsvText.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/ScoreFile.h"
#include "omr/reader/Scoring.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/SheetRows.h"

namespace omr::reader {
namespace {

constexpr std::string_view kAnswerLineLabel = "回答";
constexpr std::string_view kNoMark = "-1";
constexpr std::string_view kTen = "10";
constexpr std::string_view kZero = "0";
// Half-width katakana ｱ (U+FF71) to ﾝ (U+FF9D), in code order.
constexpr char32_t kFirstKatakana = 0xFF71;
constexpr char32_t kLastKatakana = 0xFF9D;

enum class Alphabet { Numbers, Letters, None };

// Mark kinds 0 and 1 count as numbers and 2 to 4 as letters. Any other kind, or none, matches no
// choice line, so that column shows 0 throughout.
Alphabet alphabetOfKind(std::optional<int> kind) {
  if (kind == 0 || kind == 1) return Alphabet::Numbers;
  if (kind == 2 || kind == 3 || kind == 4) return Alphabet::Letters;
  return Alphabet::None;
}

// Gives one byte below 0x80 and three bytes otherwise; for example, U+FF71 becomes EF BD B1.
std::string utf8Of(char32_t c) {
  std::string text;
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else {  // the letters used here lie within U+0800..U+FFFF
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

// The 52 Latin letters come first, then the 45 katakana from U+FF71 to U+FF9D, one line each.
std::vector<std::string> letterLines() {
  std::vector<std::string> letters;
  for (char c = 'A'; c <= 'Z'; ++c) letters.emplace_back(1, c);
  for (char c = 'a'; c <= 'z'; ++c) letters.emplace_back(1, c);
  for (char32_t c = kFirstKatakana; c <= kLastKatakana; ++c) letters.push_back(utf8Of(c));
  return letters;
}

// A single-answer cell is one label as it stands, even when empty. A multi-answer cell is split at
// spaces, and runs of spaces make no empty labels, so "1  3" gives "1" and "3". The appended space
// flushes the last label.
std::vector<std::string> labelsOf(const TextGrid& grid, int row, int col) {
  if (!isMultiAnswerColumn(grid, col)) return {grid.text(row, col)};
  std::vector<std::string> labels;
  std::string label;
  for (const char c : grid.text(row, col) + ' ') {
    if (c != ' ') {
      label += c;
    } else if (!label.empty()) {
      labels.push_back(std::move(label));
      label.clear();
    }
  }
  return labels;
}

// How often each label occurs in one column, over all sheets. With chkTen on a "0" of a
// number column is a ten.
struct ColumnCounts {
  Alphabet alphabet = Alphabet::None;
  std::map<std::string, int> labels;
  int noMark = 0;
};

ColumnCounts countColumn(const ResultTables& tables, int col, bool tenAsZero) {
  const TextGrid& grid = tables.grid;
  ColumnCounts counts;
  counts.alphabet = alphabetOfKind(markKindOfColumn(tables, col));
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
    // A "-1" cell is also tallied as a label below, but no choice line asks for "-1", so it shows
    // only on the unmarked line.
    if (grid.text(row, col) == kNoMark) ++counts.noMark;
    for (std::string& label : labelsOf(grid, row, col)) {
      // With chkTen, a "0" in a number column is tallied under "10" and so lands on the tenth
      // number line.
      if (tenAsZero && counts.alphabet == Alphabet::Numbers && label == kZero) label = kTen;
      ++counts.labels[label];
    }
  }
  return counts;
}

int countOf(const ColumnCounts& counts, Alphabet alphabet, const std::string& label) {
  if (counts.alphabet != alphabet) return 0;
  const auto found = counts.labels.find(label);
  return found == counts.labels.end() ? 0 : found->second;
}

// Counting stops before the first digital column. A digital column 3 limits the file to columns 1
// and 2, and a digital column 1 leaves no counted column.
int lastCountedColumn(const TextGrid& grid) {
  for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
    if (isDigitalColumn(grid, col)) return col - 1;
  }
  return lastAnswerColumn(grid);
}

std::string countLine(std::string label, const std::vector<ColumnCounts>& columns,
                      Alphabet alphabet, const std::string& counted) {
  std::vector<std::string> fields{std::move(label)};
  for (const ColumnCounts& column : columns) fields.push_back(std::to_string(countOf(column, alphabet, counted)));
  return joinFields(fields);
}

// The question-number line appears only when some counted column is scored; it is padded or cut to
// the heading plus the counted width. The answer line is its label followed by one empty field per
// column.
std::vector<std::string> headLines(const TextGrid& grid, int last) {
  std::vector<std::string> header{std::string(kReadingFileHeading)};
  std::vector<std::string> answer{std::string(kAnswerLineLabel)};
  bool anyScored = false;
  for (int col = 1; col <= last; ++col) {
    header.push_back(grid.text(kHeaderRow, col));
    answer.emplace_back();
    anyScored = anyScored || isScoredColumn(grid, col);
  }
  std::vector<std::string> lines{joinFields(header)};
  if (anyScored) {
    std::vector<std::string> numbers = questionNumberFields(grid);
    numbers.resize(static_cast<std::size_t>(last) + 1);
    lines.push_back(joinFields(numbers));
  }
  lines.push_back(joinFields(answer));
  return lines;
}

}  // namespace

std::vector<std::string> perAnswerFileLines(const ResultTables& tables, const Settings& settings,
                                            int maxChoices) {
  const TextGrid& grid = tables.grid;
  const bool tenAsZero = settings.isChecked(setting::kChkTen);
  const int last = lastCountedColumn(grid);
  std::vector<ColumnCounts> columns;
  for (int col = 1; col <= last; ++col) columns.push_back(countColumn(tables, col, tenAsZero));

  std::vector<std::string> lines = headLines(grid, last);
  for (int v = 1; v <= maxChoices; ++v) {
    const std::string number = std::to_string(v);
    // With chkTen, the tenth line is labelled "0" but looks up "10", where countColumn put the
    // zeros.
    const std::string label = tenAsZero && number == kTen ? std::string(kZero) : number;
    lines.push_back(countLine(label, columns, Alphabet::Numbers, number));
  }
  for (const std::string& letter : letterLines()) lines.push_back(countLine(letter, columns, Alphabet::Letters, letter));
  std::vector<std::string> noMark{std::string(kNoMark)};
  // The unmarked line gives, for each column, the number of sheets whose cell is exactly "-1".
  for (const ColumnCounts& column : columns) noMark.push_back(std::to_string(column.noMark));
  lines.push_back(joinFields(noMark));
  return lines;
}

}  // namespace omr::reader
