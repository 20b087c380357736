#pragma once
// What a run found that a teacher should know before trusting the table: sheets whose image
// could not be read (and why), sheets that read entirely blank, and single-answer cells with two
// or more choices marked.

#include <string>
#include <string_view>

#include "omr/reader/ResultTables.h"

namespace omr::reader {

inline constexpr std::string_view kImageNotReadReason = "画像ファイルを読み込めませんでした。";
inline constexpr std::string_view kMarksNotFoundReason = "基準点ﾏｰｸの読取りに失敗しました。";
inline constexpr std::string_view kUnreadableLead = "読取不可：";

// Why the engine could not read an image, from its run status: -2 the image itself, -3 the
// registration marks; other statuses are named by number.
std::string readErrorReason(int status);

// Whatever the grey-cell setting says, a single-answer question with two or more choices marked
// was read as one of them.
bool hasTwoOrMoreMarks(const ResultTables& tables, int row, int col);

// A sheet read without a single mark in any single-answer question, and not turned, is almost
// always a scan of the wrong side, an upside-down scan of a sheet whose registration marks look
// the same both ways up (four corner discs), or read with the wrong layout. A sheet without
// single-answer questions is never blank.
bool isBlankSheet(const ResultTables& tables, int row);

struct ReadFindings {
  int unreadable = 0;
  int blankSheets = 0;
  int twoOrMoreMarks = 0;
};

// The findings over every sheet row; the cells of an unreadable sheet are not looked at.
ReadFindings countReadFindings(const ResultTables& tables);

}  // namespace omr::reader
