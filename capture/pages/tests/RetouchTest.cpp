// Pixel-exact results of every retouch effect on buffers small enough to work out by hand.
// Grey buffers hold the same value in all three channels; rows are given in memory order.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "omr/capture/Retouch.h"

namespace omr::capture {
namespace {

using Values = std::vector<int>;

// Fills pixel i with values[i] in all three channels, in memory order, so `values` must not
// outnumber width × height.
PackedBgr greyBuffer(int width, int height, const Values& values) {
  PackedBgr buffer(width, height);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Pixel i takes bytes i × 3 to i × 3 + 2: value index 2, for example, fills bytes 6, 7 and 8.
    for (std::size_t c = 0; c < 3; ++c) buffer.bytes[i * 3 + c] = std::uint8_t(values[i]);
  }
  return buffer;
}

// Copies the bytes as given, three per pixel, so a test can set each channel of a pixel on its
// own.
PackedBgr bgrBuffer(int width, int height, const Values& bytes) {
  PackedBgr buffer(width, height);
  for (std::size_t i = 0; i < bytes.size(); ++i) buffer.bytes[i] = std::uint8_t(bytes[i]);
  return buffer;
}

// Widens the bytes to int, so that two buffers compare and print as plain numbers.
Values bytesOf(const PackedBgr& buffer) { return Values(buffer.bytes.begin(), buffer.bytes.end()); }

// The whole byte vector is compared afterwards, so a test also fails when applyEffect leaves `out`
// at a size other than the input's.
PackedBgr run(int effect, const PackedBgr& in, int parameter) {
  PackedBgr out;
  applyEffect(effect, in, out, parameter);
  return out;
}

// One table row: the effect number and its parameter, the buffer size, and the input and expected
// grey values, one per pixel in memory order; `what` names the case.
struct GreyCase {
  const char* what;
  int effect;
  int parameter;
  int width;
  int height;
  Values in;
  Values expected;
};

// gtest calls this to print a parameter, so a failing row is shown by its description rather than
// as a dump of its fields.
void PrintTo(const GreyCase& c, std::ostream* out) { *out << c.what; }

class GreyEffect : public ::testing::TestWithParam<GreyCase> {};

// Both sides go through greyBuffer, so each expected grey value is spread over the three channels
// exactly as the input was.
TEST_P(GreyEffect, GivesTheExpectedPixels) {
  const GreyCase& c = GetParam();
  EXPECT_EQ(bytesOf(run(c.effect, greyBuffer(c.width, c.height, c.in), c.parameter)),
            bytesOf(greyBuffer(c.width, c.height, c.expected)))
      << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, GreyEffect, ::testing::Values(
  GreyCase{"deinterlace: odd rows between two rows become the halves' sum; the last odd row stays",
           0, 127, 1, 4, {10, 21, 31, 40}, {10, 20, 31, 40}},
  GreyCase{"deinterlace leaves images lower than three rows", 0, 127, 1, 2, {10, 21}, {10, 21}},
  GreyCase{"inversion", 2, 127, 3, 1, {0, 200, 255}, {255, 55, 0}},
  GreyCase{"mirror reverses each row", 3, 127, 3, 2, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}},
  GreyCase{"flip reverses the rows", 4, 127, 2, 3, {1, 2, 3, 4, 5, 6}, {5, 6, 3, 4, 1, 2}},
  GreyCase{"median of the pixel and its four neighbours removes a speck",
           5, 127, 3, 3, {10, 10, 10, 10, 200, 10, 10, 10, 10}, Values(9, 10)},
  GreyCase{"median of an even count takes the upper middle", 5, 127, 2, 1, {10, 50}, {50, 50}},
  GreyCase{"brightness at the neutral point loses the fraction tan leaves", 6, 128, 3, 1,
           {0, 200, 255}, {0, 199, 254}},
  GreyCase{"brightness scales by tan(p·π/512) and clamps", 6, 64, 2, 1, {200, 255}, {82, 105}},
  GreyCase{"brightness at the top clamps to white", 6, 255, 2, 1, {0, 2}, {0, 255}},
  GreyCase{"contrast turns about 127", 7, 64, 3, 1, {0, 127, 200}, {74, 127, 157}},
  GreyCase{"gamma", 8, 64, 3, 1, {0, 128, 255}, {0, 48, 255}},
  GreyCase{"gamma above the neutral point brightens", 8, 200, 1, 1, {200}, {233}},
  GreyCase{"binarise: white only above the parameter", 10, 100, 3, 1, {100, 101, 0}, {0, 255, 0}},
  GreyCase{"mosaic: blocks of p/5 pixels cut at the edge", 11, 10, 3, 2,
           {10, 21, 40, 11, 22, 41}, {16, 16, 40, 16, 16, 40}},
  GreyCase{"mosaic below p = 5 keeps every pixel", 11, 4, 2, 1, {1, 9}, {1, 9}},
  GreyCase{"line drawing: next row + next column - 2 × pixel; the last two rows and columns black",
           12, 10, 3, 3, {10, 30, 0, 50, 0, 0, 0, 0, 0}, {60, 0, 0, 0, 0, 0, 0, 0, 0}},
  GreyCase{"line drawing scales by p / 10 and clamps", 12, 255, 3, 3,
           {10, 30, 0, 50, 0, 0, 0, 0, 0}, {255, 0, 0, 0, 0, 0, 0, 0, 0}},
  GreyCase{"emboss: 127 + p / 10 × difference; the margin flat grey", 13, 5, 3, 3,
           {100, 80, 0, 80, 0, 0, 0, 0, 0}, {107, 127, 127, 127, 127, 127, 127, 127, 127}},
  GreyCase{"sharpen pushes away from the integer mean of the cross", 14, 15, 3, 1,
           {10, 40, 10}, {0, 60, 0}},
  GreyCase{"oil painting takes the most common level's mean, the darker one on a tie",
           17, 0, 4, 1, {0, 255, 255, 255}, {0, 255, 255, 255}},
  GreyCase{"oil painting averages the pixels of the winning level", 17, 0, 3, 1,
           {2, 5, 250}, {3, 3, 5}}
));
// clang-format on

TEST(ColourEffects, GreyscaleWeighsTheChannelsAndKeepsWhite) {
  // The second pixel checks that full white in every channel stays 255 after the weighting.
  const PackedBgr out = run(1, bgrBuffer(2, 1, {10, 20, 30, 255, 255, 255}), 127);
  EXPECT_EQ(bytesOf(out), (Values{21, 21, 21, 255, 255, 255}));
}

// Parameter 0 gives the same grey, 21, as the greyscale effect does for this pixel; at 200 the
// channels move further from that grey than they started.
TEST(ColourEffects, SaturationAtZeroIsGreyAndAboveTheNeutralPointStrengthens) {
  const PackedBgr pixel = bgrBuffer(1, 1, {10, 20, 30});
  EXPECT_EQ(bytesOf(run(9, pixel, 0)), (Values{21, 21, 21}));
  EXPECT_EQ(bytesOf(run(9, pixel, 200)), (Values{0, 19, 46}));
}

// For grey 100, parameter 138 lowers the first byte by 10 and raises the third by 10, and 118 does
// the reverse; the middle byte gains 5 either way.
TEST(ColourEffects, ColourTemperatureWarmsRedAndAlwaysRaisesGreen) {
  const PackedBgr pixel = bgrBuffer(1, 1, {100, 100, 100});
  EXPECT_EQ(bytesOf(run(16, pixel, 138)), (Values{90, 105, 110}));
  EXPECT_EQ(bytesOf(run(16, pixel, 118)), (Values{110, 105, 90}));
  // Both directions clamp: 250 and 252 cannot go past 255, and 5 cannot go below 0.
  EXPECT_EQ(bytesOf(run(16, bgrBuffer(1, 1, {250, 252, 5}), 0)), (Values{255, 255, 0}));
}

// '#' dark, '.' light; rows in memory order.
PackedBgr drawn(const std::vector<std::string>& rows) {
  // '#' becomes 0 and any other character 255; the width comes from the first row, so every row
  // must have the same length.
  Values values;
  for (const auto& row : rows) {
    for (char c : row) values.push_back(c == '#' ? 0 : 255);
  }
  return greyBuffer(int(rows[0].size()), int(rows.size()), values);
}

// Reads only the first byte of each pixel and counts any non-zero value as light, so it assumes a
// binary grey output.
std::vector<std::string> picture(const PackedBgr& buffer) {
  std::vector<std::string> rows;
  for (int y = 0; y < buffer.height; ++y) {
    std::string row;
    for (int x = 0; x < buffer.width; ++x) row += buffer.row(y)[x * 3] == 0 ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// A bar three pixels thick keeps only its middle row, and its ends keep their full length.
TEST(Thinning, ABarBecomesItsCentreLineAndALineStays) {
  const std::vector<std::string> bar = {
      "...........", ".#########.", ".#########.", ".#########.", "...........",
  };
  EXPECT_EQ(picture(run(15, drawn(bar), 127)), (std::vector<std::string>{
                                                   "...........",
                                                   "...........",
                                                   ".#########.",
                                                   "...........",
                                                   "...........",
                                               }));
  // A corner whose arms are one pixel thick loses only its corner pixel, as the comment below
  // explains.
  const std::vector<std::string> corner = {
      ".....",
      ".###.",
      ".#...",
      ".#...",
  };
  // The corner pixel is simple: its two arms still touch diagonally without it.
  EXPECT_EQ(picture(run(15, drawn(corner), 127)), (std::vector<std::string>{
                                                      ".....",
                                                      "..##.",
                                                      ".#...",
                                                      ".#...",
                                                  }));
  // A line that is already one pixel thick comes back unchanged.
  const std::vector<std::string> line = {".....", ".###.", "....."};
  EXPECT_EQ(picture(run(15, drawn(line), 127)), line);
}

// With 90 everywhere, parameter 100 makes every pixel black and parameter 80 every pixel white, as
// the binarise row of the table does.
TEST(Thinning, BinarisesWithTheParameterFirst) {
  const PackedBgr out = run(15, greyBuffer(3, 1, {90, 90, 90}), 100);
  EXPECT_EQ(bytesOf(out), bytesOf(greyBuffer(3, 1, {0, 0, 0})));
  EXPECT_EQ(bytesOf(run(15, greyBuffer(3, 1, {90, 90, 90}), 80)),
            bytesOf(greyBuffer(3, 1, {255, 255, 255})));
}

// The settings are indexed by effect number; retouch runs 2, 3 and then 10, whatever order they
// were switched on in.
TEST(Retouch, SwitchedOnEffectsRunInTableOrder) {
  RetouchSettings settings;
  settings[10] = {true, 100};  // binarise ...
  settings[2] = {true, 0};     // ... after inversion, though switched on later in the list
  settings[3] = {true, 0};     // and the mirror between them
  // Inversion turns {0, 120, 200} into {255, 135, 55}, the mirror turns that into {55, 135, 255},
  // and binarising at 100 then gives {0, 255, 255}.
  const PackedBgr out = retouch(greyBuffer(3, 1, {0, 120, 200}), settings);
  EXPECT_EQ(bytesOf(out), bytesOf(greyBuffer(3, 1, {0, 255, 255})));
  // Default-constructed settings switch nothing on.
  EXPECT_FALSE(anyEffectOn(RetouchSettings{}));
}

}  // namespace
}  // namespace omr::capture
