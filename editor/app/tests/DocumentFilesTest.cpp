// The editor's file commands: what a dropped or chosen file does, and the question about unsaved
// changes before closing or before another image replaces the layout.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "omr/editor/DocumentFiles.h"
#include "omr/imaging/Encode.h"
#include "omr/testing/TempDir.h"

namespace omr::editor {
namespace {

using omr::testing::TempDir;

// Answers from a script and records every message and question.
class ScriptedFilePrompts : public FilePrompts {
 public:
  // Records what was shown; the answers come from the scripted fields below.
  void showMessage(const UserMessage& message) override { messages.push_back(message); }
  SaveAnswer askSaveChanges(std::string_view question) override {
    questions.emplace_back(question);
    return saveAnswer;
  }
  std::optional<std::filesystem::path> chooseSavePath(
      const std::filesystem::path& proposed) override {
    proposedPaths.push_back(proposed);
    return savePath;
  }

  // By default every save question is cancelled and the save dialog returns no path.
  SaveAnswer saveAnswer = SaveAnswer::Cancel;
  std::optional<std::filesystem::path> savePath;
  std::vector<UserMessage> messages;
  std::vector<std::string> questions;
  std::vector<std::filesystem::path> proposedPaths;
};

constexpr LocalDate kDate{2026, 12, 13};
// Appears in suggested names as "0042".
constexpr int kNumber = 42;

class DocumentFilesTest : public ::testing::Test {
 protected:
  DocumentFilesTest() {
    imaging::RgbImage page(60, 40, 255);
    // The first image is a 300 dpi JPEG; the second, a BMP, is the one that replaces it.
    EXPECT_TRUE(imaging::writeJpeg(dir / "first.jpg", page.view(), 90, 300, 300).ok());
    EXPECT_TRUE(imaging::writeBmp(dir / "second.bmp", page.view()).ok());
  }

  // The first image open with two registration marks and one question placed.
  void openWithWork(bool marksSet = true) {
    // Without registration marks the document is still modified but its save is refused, which is
    // how the refused-save cases arise.
    ASSERT_EQ(files.open(dir / "first.jpg"), OpenOutcome::ImageOpened);
    if (marksSet) {
      document.setRegistrationMark(0, {50, 30});
      document.setRegistrationMark(1, {50, 5});
    }
    // One question with three choices, so the document holds three marks.
    document.addQuestionWithPitch({5, 5}, {10, 0}, 3, 0);
  }

  TempDir dir;
  LayoutDocument document;
  ScriptedFilePrompts prompts;
  DocumentFiles files{document, prompts, kDate, kNumber};
};

// One answer to the save question, whether the save dialog returns a path, whether the marks are
// set, and the expected result.
struct ReplaceCase {
  const char* name;
  SaveAnswer answer;
  bool chooseSavePath;
  bool marksSet;
  bool opened;  // the second image replaced the first
  // Whether saved.ini exists afterwards.
  bool saved;
};

class ReplacingUnsavedWork : public DocumentFilesTest,
                             public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplacingUnsavedWork, AsksToSaveFirst) {
  const ReplaceCase& c = GetParam();
  openWithWork(c.marksSet);
  prompts.saveAnswer = c.answer;
  if (c.chooseSavePath) prompts.savePath = dir / "saved.ini";

  const OpenOutcome outcome = files.open(dir / "second.bmp");

  // Exactly one question is asked, naming the document by its suggested name with the open image's
  // name in it.
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_EQ(prompts.questions[0],
            "マーク情報ファイル-261213-0042-first.jpg.ini への変更を保存しますか?");
  EXPECT_EQ(outcome, c.opened ? OpenOutcome::ImageOpened : OpenOutcome::Nothing);
  EXPECT_EQ(document.imagePath().filename(), c.opened ? "second.bmp" : "first.jpg");
  // Replacing the image clears the three marks; otherwise they stay.
  EXPECT_EQ(document.marks().size(), c.opened ? 0u : 3u);
  EXPECT_EQ(std::filesystem::exists(dir / "saved.ini"), c.saved);
  // The work stays modified only when it was neither replaced nor saved.
  EXPECT_EQ(document.isModified(), !c.opened && !c.saved);
}

// In YesButSaveCancelled the dialog gives no path, and in YesButSaveRefused the marks are missing,
// so both end with nothing opened. The lambda makes each case's name its test name.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReplacingUnsavedWork,
    ::testing::Values(ReplaceCase{"YesSaves", SaveAnswer::Yes, true, true, true, true},
                      ReplaceCase{"YesButSaveCancelled", SaveAnswer::Yes, false, true, false,
                                  false},
                      ReplaceCase{"YesButSaveRefused", SaveAnswer::Yes, true, false, false, false},
                      ReplaceCase{"NoDiscards", SaveAnswer::No, false, true, true, false},
                      ReplaceCase{"CancelKeeps", SaveAnswer::Cancel, true, true, false, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DocumentFilesTest, ARefusedSaveSaysWhy) {
  openWithWork(/*marksSet=*/false);
  prompts.saveAnswer = SaveAnswer::Yes;
  prompts.savePath = dir / "saved.ini";
  // The save is refused for the missing registration marks, so the close is stopped and the reason
  // shown once.
  EXPECT_FALSE(files.confirmDiscard());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], (UserMessage{"基準点が設定されていません。", "エラー"}));
}

TEST_F(DocumentFilesTest, UnmodifiedDocumentsAreReplacedAndClosedWithoutAQuestion) {
  ASSERT_EQ(files.open(dir / "first.jpg"), OpenOutcome::ImageOpened);
  // Neither document is modified, so the replacement and the close both go ahead with no question.
  EXPECT_EQ(files.open(dir / "second.bmp"), OpenOutcome::ImageOpened);
  EXPECT_TRUE(files.confirmDiscard());
  EXPECT_TRUE(prompts.questions.empty());
}

TEST_F(DocumentFilesTest, FilesThatAreNotOpenedLeaveTheWorkAlone) {
  openWithWork();
  const std::string before = document.layoutText();
  dir.write("page.pdf", "%PDF-1.4");
  dir.write("broken.jpg", "not a picture");
  // notes.txt is never written, because the name's ending alone turns it away.
  const std::vector<std::pair<std::string, UserMessage>> cases = {
      {"page.pdf",
       {"PDFファイルは、読取りプログラムの「PDF→JPG」ボタンでJPEG画像に変換してから読み込んでく"
        "ださい。",
        "エラー"}},
      {"notes.txt", {"画像ファイルまたはマーク情報ファイルを入力してください。", "注意"}},
      {"broken.jpg", {"画像ファイルの読み込みに失敗しました。", "エラー"}},
  };
  // No lets broken.jpg past the save question, so its message is the read failure and the work
  // must still be intact.
  prompts.saveAnswer = SaveAnswer::No;
  for (const auto& [name, message] : cases) {
    // Cleared per case so each file shows exactly its own message.
    prompts.messages.clear();
    EXPECT_EQ(files.open(dir / name), OpenOutcome::Nothing) << name;
    ASSERT_EQ(prompts.messages.size(), 1u) << name;
    EXPECT_EQ(prompts.messages[0], message) << name;
    EXPECT_EQ(document.layoutText(), before) << name;
  }
}

TEST_F(DocumentFilesTest, ALayoutNeedsAnImageFirst) {
  // Importing before any image is open is refused with a message. After first.jpg opens, the same
  // file imports and sets mark 0's x to 7.
  const auto layout = dir.write("layout.ini", "[ZEROMARK]\r\nZEROMARK1_X=7\r\n");
  EXPECT_EQ(files.open(layout), OpenOutcome::Nothing);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "先に画像ファイルを読み込んでください。");

  ASSERT_EQ(files.open(dir / "first.jpg"), OpenOutcome::ImageOpened);
  EXPECT_EQ(files.open(layout), OpenOutcome::LayoutImported);
  EXPECT_EQ(document.registrationMark(0).x, 7);
}

TEST_F(DocumentFilesTest, TheSaveDialogProposesTheSuggestedNameThenTheSavedPath) {
  // With no image, the suggested name has no image part and no folder.
  EXPECT_EQ(files.proposedSavePath(), "マーク情報ファイル-261213-0042.ini");
  openWithWork();
  // The save is cancelled because savePath is unset, but the proposal was still made once, beside
  // the image and including its name.
  EXPECT_FALSE(files.save());  // dialog cancelled
  ASSERT_EQ(prompts.proposedPaths.size(), 1u);
  EXPECT_EQ(prompts.proposedPaths[0], dir / "マーク情報ファイル-261213-0042-first.jpg.ini");

  prompts.savePath = dir / "mine.ini";
  // A successful save clears the modified flag and becomes the path proposed next.
  EXPECT_TRUE(files.save());
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(files.proposedSavePath(), dir / "mine.ini");
}

}  // namespace
}  // namespace omr::editor
