#pragma once
// What the editor view paints over the image, as plain data in image pixels: the view scales
// every coordinate and size by 100 / zoom. Painted in this order: image areas, ovals, preview
// ovals, score, registration marks, rubber lines.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "omr/editor/LayoutDocument.h"

namespace omr::editor {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kSingleAnswerFill{255, 255, 200};  // light yellow
inline constexpr Rgb kMultiAnswerFill{255, 200, 200};   // pink
inline constexpr Rgb kRegistrationMarkFill{255, 0, 0};

// A filled ellipse of width × height around `centre`, with its label drawn on a transparent
// background starting at `labelAnchor` (the oval's left edge + 3) and vertically centred on it.
struct OvalShape {
  Point centre;
  int width = 0;
  int height = 0;
  Rgb fill;
  std::string label;  // "%d,%d" or "%d,%c" (question + 1, choice label), UTF-8
  Point labelAnchor;
};

// A closed outline through the four corners, with its 1-based number drawn at the first corner.
struct AreaShape {
  std::array<Point, 4> corners;
  std::string number;
};

// A filled red circle.
struct DiscShape {
  Point centre;
  int radius = 0;
};

struct LineShape {
  Point from;
  Point to;
};

// The score sample: `text` in a 50-point Japanese Gothic font with its top-left at `position`.
struct ScoreShape {
  Point position;
  std::string text = "100";
};

struct DrawList {
  std::vector<AreaShape> areas;
  std::vector<OvalShape> ovals;
  std::vector<OvalShape> preview;   // mark entry, state 2: the question's ovals up to the cursor
  std::optional<ScoreShape> score;  // when both coordinates are above 0
  std::vector<DiscShape> registrationMarks;  // the placed ones
  std::vector<LineShape> rubberLines;        // from collected points to the cursor
};

}  // namespace omr::editor
