/*
 * Drives applyOption, which looks up an action name and reads or writes EngineState. The tests
 * check that values sent in thousandths or percent are stored as doubles and read back, that
 * integer setters and getters pair up, and that unknown actions change nothing and return an empty
 * reply. They also check the reply fields of several actions, DPI read from a named file's JFIF
 * header, and which options loadLayoutInto resets.
 */
#include "Options.h"

#include <gtest/gtest.h>

#include "omr/testing/TempDir.h"

namespace omr::engine {
namespace {

// Sends the action with the last request field fixed at 0.
OptionReply call(EngineState& state, const std::string& action, int value = 0,
                 const std::string& text = {}) {
  return applyOption(state, OptionRequest{action, value, text, 0});
}

TEST(Options, ThousandthsAndPercentRoundTrip) {
  EngineState state;
  // 2500 thousandths is stored as 2.5, and get_nomarkmin_1000 turns it back into 2500.
  call(state, "set_nomarkmin_1000", 2500);
  EXPECT_DOUBLE_EQ(state.options.nomarkMin, 2.5);
  EXPECT_EQ(call(state, "get_nomarkmin_1000").retValue, 2500);
  call(state, "set_multi_marked_multiply_1000", 1750);
  EXPECT_DOUBLE_EQ(state.options.multiMarkedMultiply, 1.75);
  call(state, "set_imagescale_rate_percent", 75);
  EXPECT_DOUBLE_EQ(state.options.imageScaleRate, 0.75);
}

TEST(Options, SetThenGetEachIntegerValue) {
  const std::tuple<const char*, const char*, int> pairs[] = {
      {"set_nomarkmin_dots", "get_nomarkmin_dots", 15},
      {"set_markcolormin", "get_markcolormin", 100},
      {"set_zero_mark_color_min", "get_zero_mark_color_min", 90},
  };
  EngineState state;
  for (const auto& [set, get, value] : pairs) {
    const OptionReply setReply = call(state, set, value);
    // A setter reports nothing: retValue, ret and retValueText are all false or empty.
    EXPECT_FALSE(setReply.retValue || setReply.ret || setReply.retValueText) << set;
    EXPECT_EQ(call(state, get).retValue, value) << get;
  }
}

TEST(Options, UnknownOrMiscasedActionsDoNothing) {
  EngineState state;
  const EngineState before = state;
  // Names must match exactly: case, a trailing space, an empty name or an unlisted getter all fall
  // through.
  for (const char* action : {"Chk_rotate", "chk_rotate ", "", "get_everything", "SET_MARKCOLORMIN"}) {
    const OptionReply reply = call(state, action, 5, "x");
    EXPECT_FALSE(reply.retValue || reply.ret || reply.retValueText) << action;
  }
  // The value 5 sent with each unknown action must not reach ovalColorMin.
  EXPECT_EQ(state.options.ovalColorMin, before.options.ovalColorMin);
}

TEST(Options, OutputsFollowTheActionTable) {
  EngineState state;
  const OptionReply rotate = applyOption(state, OptionRequest{"chk_rotate", 0, "", 1});
  // chk_rotate returns in retValue the 1 passed in the request's last field.
  EXPECT_EQ(rotate.retValue, 1);
  EXPECT_EQ(rotate.ret, 0);
  // Before any run the skew is unmeasured; report actions do not touch ret.
  const OptionReply skew = call(state, "get_skew_size");
  EXPECT_EQ(skew.retValue, -1);
  EXPECT_FALSE(skew.ret);
  EXPECT_EQ(call(state, "get_editor_dpi_x").ret, 0);
  // A position outside the multi-answer list gives an empty list.
  EXPECT_EQ(call(state, "get_multi_dots_per_question", 3).retValueText, "");
  EXPECT_EQ(call(state, "get_multi_dots_per_question", -1).retValueText, "");
}

TEST(Options, DpiOfAFileWithoutJfifIsUnknown) {
  EngineState state;
  const omr::testing::TempDir dir;
  // The .jpg name does not matter: content that lacks a JFIF header gives -1 for both axes, with
  // ret 0.
  const auto bmp = dir.write("a.jpg", "BM not a jpeg at all......");
  for (const char* action : {"get_dpi_x", "get_dpi_y"}) {
    const OptionReply reply = call(state, action, 0, bmp.string());
    EXPECT_EQ(reply.retValue, -1);
    EXPECT_EQ(reply.ret, 0);
  }
  const char header[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x01\x01\x2C\x00\xC8";
  const std::string jfif = std::string(header, sizeof header - 1) + std::string(8, '\0');
  const auto jpeg = dir.write("b.JPG", jfif);
  // The header built here gives 300 for x and 200 for y. The upper-case .JPG name is read as well.
  EXPECT_EQ(call(state, "get_dpi_x", 0, jpeg.string()).retValue, 300);
  const OptionReply y = call(state, "get_dpi_y", 0, jpeg.string());
  EXPECT_EQ(y.retValue, 200);
  EXPECT_EQ(y.ret, 1);
}

TEST(Options, LoadingALayoutResetsWhatTheLayoutCarries) {
  const omr::testing::TempDir dir;
  const auto file = dir.write("l.ini",
                              "[ZEROMARK]\r\nZEROMARK_COLOR_MIN=140\r\n[MARK]\r\nOVALMARK_COLOR_MIN=110\r\n"
                              "MARK0=0,0,5,5,2\r\nMARK1=1,3,9,9,6\r\n[IMAGEAREA]\r\n"
                              "IMAGEAREA0=1,1,2,1,2,2,1,2\r\n[MULTI]\r\nQUESTIONS=1\r\n"
                              "[SYSTEM]\r\nDPI_X=300\r\nDPI_Y=301\r\nDEBUG=\r\n");
  EngineState state;
  call(state, "set_imagearea_jpeg_file", 0, "/tmp/cut");
  call(state, "set_markcolormin", 90);
  call(state, "set_debug_filename", 0, "/tmp/debug.jpg");
  call(state, "set_imagesharpen_rate", 50);
  // The layout replaces the color minimum (90 becomes 110), clears the cut-out base name, and sets
  // the debug name from the empty DEBUG key. The sharpen rate is not stored in a layout, so it
  // keeps its value.
  loadLayoutInto(state, file.string());
  EXPECT_EQ(call(state, "get_markcolormin").retValue, 110);
  EXPECT_EQ(call(state, "get_zero_mark_color_min").retValue, 140);
  EXPECT_EQ(state.options.imageAreaBaseName, "");
  EXPECT_EQ(state.options.debugFileName, "");  // the empty DEBUG clears it
  EXPECT_EQ(state.options.imageSharpenRate, 50);  // not a layout value
  // The editor DPI comes from the layout's DPI_Y, not from any image.
  EXPECT_EQ(call(state, "get_editor_dpi_y").retValue, 301);
  EXPECT_EQ(call(state, "get_imagearea_count").retValue, 1);
  // Kinds are the fifth numbers of the MARK entries, joined in question order.
  EXPECT_EQ(call(state, "get_markkinds").retValueText, "2,6");
  const OptionReply multi = call(state, "get_multi_questions");
  // QUESTIONS=1 gives a count of 1 and the same list as text.
  EXPECT_EQ(multi.retValue, 1);
  EXPECT_EQ(multi.retValueText, "1");
}

}  // namespace
}  // namespace omr::engine
