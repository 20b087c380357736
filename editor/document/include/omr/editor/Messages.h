#pragma once
// The texts the layout editor shows the user, kept as data so that the document stays free of
// message boxes: the window that calls the document decides how to show them.

#include <string>
#include <string_view>

#include "omr/platform/Result.h"

namespace omr::editor {

// One message box: its text and its caption. Every box is a warning with an OK button.
struct UserMessage {
  std::string text;
  std::string caption;
  friend bool operator==(const UserMessage&, const UserMessage&) = default;
};

inline constexpr std::string_view kErrorCaption = "エラー";
inline constexpr std::string_view kNoteCaption = "注意";

inline constexpr std::string_view kImageLoadFailedText = "画像ファイルの読み込みに失敗しました。";
inline constexpr std::string_view kImageRequiredText = "先に画像ファイルを読み込んでください。";
inline constexpr std::string_view kPdfNotSupportedText =
    "PDFファイルは、読取りプログラムの「PDF→JPG」ボタンでJPEG画像に変換してから読み込んでください"
    "。";
inline constexpr std::string_view kUnknownFileText =
    "画像ファイルまたはマーク情報ファイルを入力してください。";
inline constexpr std::string_view kMarksNotSetText = "基準点が設定されていません。";
inline constexpr std::string_view kSaveFailedText = "保存に失敗しました。";

// Every Error the document returns is one of the texts above and is shown with the caption
// "エラー".
inline UserMessage errorMessage(const platform::Error& error) {
  return {error.message, std::string(kErrorCaption)};
}

}  // namespace omr::editor
