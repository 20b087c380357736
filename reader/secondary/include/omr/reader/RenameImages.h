#pragma once
// The renaming panel's operation: a copy of every scanned image (or return image) of the last run
// is saved under a name built from the result table, "<prefix><pieces><postfix>.jpg" (two-sided:
// "-表.jpg" for fronts, "-裏.jpg" for backs). The sources are never changed. Each copy is
// logged as "source -> destination" in "log.txt" of the work folder, which is opened at the end.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ImageTools.h"
#include "omr/reader/Settings.h"
#include "omr/reader/TextGrid.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kRenameCaption = "画像ファイル名の一括変換";
inline constexpr std::string_view kNoPatternMessage =
    "列番号が指定されていません。処理を中止します。";
inline constexpr std::string_view kOutputFolderTitle = "出力先フォルダを選択してください。";
inline constexpr std::string_view kNoOutputFolderMessage =
    "出力先フォルダが存在しません。処理を中止します。";
inline constexpr std::string_view kRenameErrorMessage =
    "エラーが発生しました。「読取値の列番号」を正しく指定してください。処理を中止します。";
// What stopped a run that the column numbers are not to blame for; each is followed by the
// name or path concerned and kRenameStopped.
inline constexpr std::string_view kRenameNameTooLongLead = "ファイル名が長すぎます（255バイトまで）：";
inline constexpr std::string_view kRenameWouldReplaceScanLead =
    "この名前で保存するとスキャン画像が置き換えられてしまいます：";
inline constexpr std::string_view kRenameCopyFailedLead = "ファイルをコピーできませんでした：";
inline constexpr std::string_view kRenameStopped = "\r\n処理を中止します。";
inline constexpr std::string_view kRenameLogName = "log.txt";
inline constexpr std::string_view kFrontSuffix = "-表.jpg";
inline constexpr std::string_view kBackSuffix = "-裏.jpg";

// The panel's text boxes.
struct RenameFields {
  std::string pattern;  // txtPattern
  std::string prefix;   // txtPrefix
  std::string postfix;  // txtPostfix
};

// What the operation reads of the last run.
struct RenameRun {
  int inputFileCount = 0;
  bool twoSided = false;  // images 2k-1 and 2k are the front and back of sheet k
  int scanDpi = 300;      // density of the return images' PDFs
  // The batch run's output stem of each scan: column 0 (the scan's name) gives the stem in place
  // of the base name, so two scans named alike do not make one copy. Return images are named by
  // their stems already.
  std::map<std::string, std::string> outputStems;
};

struct RenameContext {
  UserPrompts& prompts;
  const Settings& settings;  // txtFeedbackResize: scale of the return images' PDFs
  const TextGrid& grid;      // the result table; sheet k in row k + 3, its file name in column 0
  RenameRun run;
  std::filesystem::path workFolder;  // where log.txt is kept
  ImageTools& tools;
  // Opens the log with the program associated with it; reports its own failures.
  std::function<void(const std::filesystem::path&)> openLog;
};

enum class RenameOutcome { Completed, NoPattern, Cancelled, NoOutputFolder, Failed };

// `sources`: one path per input image, in input order. With `returnImages` every copy is also
// bound into a PDF of its own, named destination + ".pdf", at the return images' density.
// Failed: a column outside the table or an image without a sheet row or source
// (kRenameErrorMessage), a name longer than a file name may be, a name that would replace
// another source image, or a copy that fails (each told as it is); copies and log lines made
// before stay.
RenameOutcome RenameImages(RenameContext& context, const RenameFields& fields,
                           const std::vector<std::string>& sources, bool returnImages);

}  // namespace omr::reader
