#pragma once
// How the capture window asks and tells the user: modal boxes in the program, a script in tests.

#include <string>

namespace omr::capture::ui {

class CapturePrompts {
 public:
  virtual ~CapturePrompts() = default;
  // A Yes/No question with the exclamation icon; true for Yes.
  virtual bool askYesNo(const std::string& text) = 0;
  // A message with the exclamation icon.
  virtual void showWarning(const std::string& title, const std::string& text) = 0;
};

// Modal message boxes over `parent` (a QWidget*).
class QtCapturePrompts final : public CapturePrompts {
 public:
  explicit QtCapturePrompts(void* parent) : m_parent(parent) {}
  bool askYesNo(const std::string& text) override;
  void showWarning(const std::string& title, const std::string& text) override;

 private:
  void* m_parent;
};

}  // namespace omr::capture::ui
