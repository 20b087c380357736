/*
 * Turns shell-open result codes into messages for the user and maps xdg-open exit statuses onto
 * those codes. Codes above kShellLastErrorCode mean success and have no message. Any other code
 * missing from the table gets the general cannot-open message.
 */
#include "omr/reader/ShellOpenErrors.h"

#include <array>

namespace omr::reader {
namespace {

struct ShellError {
  int code;
  std::string_view text;
};

constexpr std::array kShellErrors{
    ShellError{0, "メモリまたはリソースが足りません。"},
    ShellError{2, "ファイルが見つかりません。"},
    ShellError{3, "パスが見つかりません。"},
    ShellError{5, "アクセスは拒否されました。"},
    ShellError{11, "不正な形式の実行ファイルです。"},
    ShellError{27, "関連付けが不完全です。"},
    ShellError{kShellNoAssociation, "関連付けが指定されていません。"},
};
constexpr std::string_view kCannotOpen = "ファイルを開けません。";

// xdg-open's documented exit statuses.
constexpr int kXdgOpened = 0;
constexpr int kXdgFileNotFound = 2;
constexpr int kXdgToolNotFound = 3;

// Success is placed just above the last error code, so shellOpenErrorText returns no message for
// it.
constexpr int kShellOpened = kShellLastErrorCode + 1;
constexpr int kShellFileNotFound = 2;

}  // namespace

std::optional<std::string_view> shellOpenErrorText(int code) {
  if (code > kShellLastErrorCode) return std::nullopt;
  for (const ShellError& error : kShellErrors) {
    if (error.code == code) return error.text;
  }
  return kCannotOpen;
}

int shellCodeOfXdgOpen(int exitStatus) {
  switch (exitStatus) {
    case kXdgOpened:
      return kShellOpened;
    case kXdgFileNotFound:
      return kShellFileNotFound;
    case kXdgToolNotFound:
      return kShellNoAssociation;
    default:
      // Any other status becomes kShellLastErrorCode, which is not above the success boundary and
      // so still yields a message.
      return kShellLastErrorCode;
  }
}

}  // namespace omr::reader
