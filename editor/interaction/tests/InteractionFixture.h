/*
 * Test fixture. A document and a LayoutInteraction are wired to ScriptedAnswers, which replays
 * prepared yes/no answers and records each question asked. Helpers click, enter question mode and
 * lay out whole rows of questions, so tests can script user input.
 */
#pragma once
// A document, scripted answers to the editor's questions and the interaction over both.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "omr/editor/LayoutInteraction.h"

namespace omr::editor {

class ScriptedAnswers final : public EditorPrompts {
 public:
  // Each question is recorded as "text | caption". An empty queue fails the test and answers no.
  bool askYesNo(std::string_view text, std::string_view caption) override {
    asked.push_back(std::string(text) + " | " + std::string(caption));
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<bool> answers;
  std::vector<std::string> asked;
};

class InteractionTest : public ::testing::Test {
 protected:
  // The release also runs, because score placement and the end of a drag happen on release. Only
  // the press reaction is returned.
  Reaction click(Point p, Modifiers modifiers = {}) {
    Reaction pressed = ui.leftPress(p, modifiers);
    ui.leftRelease(p);
    return pressed;
  }
  void enterQuestions(int choices, int kind = 0) {
    // The ovals are 36 wide and 66 high, so labels start at x - 15.
    ui.startMarkEntry(MarkEntrySettings{kind, choices, 36, 66});
  }
  // One question per row, rows 100 pixels apart, choices 50 pixels apart.
  void addRows(int rows, int choices) {
    enterQuestions(choices);
    for (int row = 0; row < rows; ++row) {
      const int y = 200 + 100 * row;
      click({100, y});
      // For example, 4 choices per row put the last click 150 pixels right of the first.
      click({100 + 50 * (choices - 1), y});
    }
  }
  std::vector<int> xsOf(int question) const {
    std::vector<int> xs;
    for (const MarkRecord& r : doc.marks()) {
      if (r.question == question) xs.push_back(r.x);
    }
    return xs;
  }

  LayoutDocument doc;
  ScriptedAnswers answers;
  LayoutInteraction ui{doc, answers};
};

}  // namespace omr::editor
