/*
 * Holds settings as text by name, matching names without regard to ASCII case. Check boxes are
 * stored as "1" or "0" text.
 */
#include "omr/reader/Settings.h"

#include <algorithm>
#include <cstdlib>

namespace omr::reader {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Only A to Z are folded, so "ChkTen" and "CHKTEN" compare equal.
bool Settings::NameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return lower(x) < lower(y); });
}

const std::string& Settings::text(std::string_view name) const {
  // A missing name yields a reference to one shared empty string, which is valid for the whole
  // program.
  static const std::string empty;
  const auto it = m_values.find(name);
  return it == m_values.end() ? empty : it->second;
}

void Settings::setText(std::string_view name, std::string value) {
  // Updating in place keeps the spelling the key had when it was first set.
  const auto it = m_values.find(name);
  if (it == m_values.end()) {
    m_values.emplace(std::string(name), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

bool Settings::has(std::string_view name) const { return m_values.find(name) != m_values.end(); }

bool Settings::isChecked(std::string_view name) const {
  // Uses atoi, so "2" counts as checked, while "", "0" and "abc" do not.
  return std::atoi(text(name).c_str()) != 0;
}

void Settings::setChecked(std::string_view name, bool checked) { setText(name, checked ? "1" : "0"); }

}  // namespace omr::reader
