#pragma once
// The layout editor's mouse and keyboard logic without widgets: the modes of the processing
// menu, the click states inside them, dragging, undo and redo, the size keys and the zoom. The
// view feeds it mouse positions in image pixels (see ViewScale.h) and keys, then paints
// drawList(), shows statusText() and carries out the cursor move it is asked for.
// Every change goes to the LayoutDocument, which marks itself modified.

#include <optional>
#include <string>

#include "omr/editor/DrawList.h"
#include "omr/editor/EditorPrompts.h"
#include "omr/editor/LayoutDocument.h"

namespace omr::editor {

// What the next left click does.
enum class Mode {
  MarkEntry,          // idle: ovals of questions, grabbing, area delete, score pick-up
  RegistrationMarks,  // three clicks place marks 1 to 3
  MultiToggle,        // a click on an oval switches its question single/multi-answer
  ImageArea,          // four clicks give the corners of a cut-out area
  ScorePosition,      // the button's release places the score
  Dragging,           // an oval or registration mark follows the cursor until release
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
};

// The keys the view handles; the window maps its key events to these.
enum class Key { Escape, PageUp, PageDown, Left, Right, Up, Down, A, S, W, Z, D, F, Y };

// A cursor move for the view to carry out.
struct CursorRequest {
  enum class Kind {
    ToImagePosition,  // `position` is an image position (convert with viewFromImage)
    ByScreenPixels,   // `position` is an offset in screen pixels from where the cursor is
  };
  Kind kind = Kind::ToImagePosition;
  Point position;
  friend bool operator==(const CursorRequest&, const CursorRequest&) = default;
};

// What an event asks of the view.
struct Reaction {
  bool redraw = false;  // repaint the layout (drawList changed)
  std::optional<CursorRequest> cursor;
};

// The ranges of the fields of the dialog "ﾏｰｸ読取箇所設定".
inline constexpr int kMinChoicesPerQuestion = 1;
inline constexpr int kMaxChoicesPerQuestion = 999;
inline constexpr int kMinOvalSize = 4;
inline constexpr int kMaxOvalWidth = 99;
inline constexpr int kMaxOvalHeight = 999;
// The size keys never take an oval size or the registration-mark radius below this.
inline constexpr int kSmallestKeyedSize = 5;

// The values of the dialog "ﾏｰｸ読取箇所設定".
struct MarkEntrySettings {
  int kind = 0;                         // 0..8
  int choices = 1;                      // 1..999
  int ovalWidth = kDefaultOvalWidth;    // 4..99
  int ovalHeight = kDefaultOvalHeight;  // 4..999
};

// A grabbed item: an oval's index in the mark list, or -1, -2, -3 for registration marks 1-3.
struct Grab {
  int item = 0;
  Point offset;  // click position minus the item's centre
};

class LayoutInteraction {
 public:
  // Both must outlive the interaction.
  LayoutInteraction(LayoutDocument& document, EditorPrompts& prompts);

  // After an image was opened or a layout imported: mark entry, state 1, nothing collected.
  void reset();

  // --- menu commands ---------------------------------------------------------------------
  void startMarkEntry(const MarkEntrySettings& settings);  // dialog OK: stores and enters state 1
  void startRegistrationMarks(int radius);                 // dialog "基準点設定" OK
  void startMultiToggle();
  void startImageArea();
  void startScorePosition();
  Reaction undo();     // "ﾏｰｸ指定操作のUNDO", Ctrl+Z, Alt+Backspace
  Reaction redo();     // "ﾏｰｸ指定操作のREDO", Ctrl+Y
  Reaction enlarge();  // "拡大": zoom − 50, not below 100
  Reaction shrink();   // "縮小": zoom + 50, not above 400

  // --- view events (positions in image pixels) ------------------------------------------
  Reaction leftPress(Point position, Modifiers modifiers);
  Reaction mouseMove(Point position);
  Reaction leftRelease(Point position);
  Reaction keyPress(Key key, Modifiers modifiers);

  // --- what the view shows ---------------------------------------------------------------
  DrawList drawList() const;
  // The prompt of the current mode and state (empty where there is none).
  std::string prompt() const;
  // The status bar after a mouse move: the prompt, the cursor's image position, the first and
  // end points and the tilt ("%s(%d,%d)%s%s%s").
  std::string statusText() const;

  // --- state -----------------------------------------------------------------------------
  Mode mode() const { return m_mode; }
  int state() const { return m_state; }
  int zoom() const { return m_zoom; }
  Point cursor() const { return m_cursor; }
  Point firstPoint() const { return m_first; }
  Point endPoint() const { return m_end; }
  double tilt() const { return m_tilt; }
  int rowStep() const { return m_rowStep; }
  std::optional<Grab> grab() const { return m_grab; }
  const LayoutDocument& document() const { return m_document; }

 private:
  void enterMode(Mode mode);
  Reaction pressInMarkEntry(Point position, Modifiers modifiers);
  Reaction startQuestion(Point position);
  Reaction finishQuestion(Point position);
  Reaction pressInRegistrationMarks(Point position);
  Reaction pressInMultiToggle(Point position);
  Reaction pressInImageArea(Point position);
  bool grabAt(Point position);
  void editGrabbedOval(Modifiers modifiers);
  bool offerAreaDelete(Point position);
  bool pickUpScore(Point position);
  void moveGrabbed(Point position);
  void cancelClicks();
  void updateTilt();
  Reaction changeSize(Key key);
  Reaction moveAllOvals(Key key);
  Reaction arrowCursorMove(Key key);

  LayoutDocument& m_document;
  EditorPrompts& m_prompts;

  Mode m_mode = Mode::MarkEntry;
  int m_state = 1;
  Point m_first;
  Point m_end;
  double m_tilt = 0.0;
  int m_rowStep = 0;
  int m_zoom = 100;
  Point m_cursor{0, 0};
  std::array<Point, 4> m_corners{};  // image-area corners, and registration clicks of this round
  std::optional<Grab> m_grab;
};

}  // namespace omr::editor
