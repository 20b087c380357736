#pragma once
// Where the scanner session tells the outcome of every step. The detail is governed by a debug
// level: 0 (the delivered program) says nothing; tests and "--debug" raise it.

#include <functional>
#include <string>

namespace omr::capture {

class Diagnostics {
 public:
  using Writer = std::function<void(const std::string&)>;

  Diagnostics() = default;
  Diagnostics(int level, Writer writer) : m_level(level), m_writer(std::move(writer)) {}

  // Passes `text` on when the debug level is at least `level` (1 = outcomes, 2 = details).
  void report(int level, const std::string& text) const {
    if (level <= m_level && m_writer) m_writer(text);
  }

 private:
  int m_level = 0;
  Writer m_writer;
};

}  // namespace omr::capture
