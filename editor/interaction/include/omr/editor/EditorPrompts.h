#pragma once
// The questions the layout editor's interaction asks the user. The window answers with a
// message box; tests answer from a script.

#include <string_view>

namespace omr::editor {

class EditorPrompts {
 public:
  virtual ~EditorPrompts() = default;
  // A Yes/No question (warning icon); true for Yes.
  virtual bool askYesNo(std::string_view text, std::string_view caption) = 0;
};

}  // namespace omr::editor
