// Warnings after opening a scan with its associated application.

#include <gtest/gtest.h>

#include "omr/reader/ShellOpenErrors.h"

namespace omr::reader {
namespace {

// Specific codes each map to their own warning text. Codes 1, 26, 32 and -1 all share one generic
// text. Codes 33 and 42 count as opened and give no text.
TEST(ShellOpenErrors, TextByShellCode) {
  const struct {
    int code;
    const char* text;  // nullptr: opened
  } cases[] = {
      {0, "メモリまたはリソースが足りません。"},
      {2, "ファイルが見つかりません。"},
      {3, "パスが見つかりません。"},
      {5, "アクセスは拒否されました。"},
      {11, "不正な形式の実行ファイルです。"},
      {27, "関連付けが不完全です。"},
      {31, "関連付けが指定されていません。"},
      {1, "ファイルを開けません。"},
      {26, "ファイルを開けません。"},
      {32, "ファイルを開けません。"},
      {-1, "ファイルを開けません。"},
      {33, nullptr},
      {42, nullptr},
  };
  for (const auto& c : cases) {
    const auto text = shellOpenErrorText(c.code);
    if (c.text == nullptr) {
      EXPECT_FALSE(text) << c.code;
    } else {
      EXPECT_EQ(text, c.text) << c.code;
    }
  }
}

// Exit status 0 maps to a code with no warning. Status 2 keeps code 2 (file not found), and 3
// becomes kShellNoAssociation. Statuses 1, 4, 127 and -1 all fall to the generic text.
TEST(ShellOpenErrors, XdgOpenExitStatuses) {
  EXPECT_FALSE(shellOpenErrorText(shellCodeOfXdgOpen(0)));
  EXPECT_EQ(shellCodeOfXdgOpen(2), 2);
  EXPECT_EQ(shellCodeOfXdgOpen(3), kShellNoAssociation);
  for (int status : {1, 4, 127, -1})
    EXPECT_EQ(shellOpenErrorText(shellCodeOfXdgOpen(status)), "ファイルを開けません。") << status;
}

}  // namespace
}  // namespace omr::reader
