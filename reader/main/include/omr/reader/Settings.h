#pragma once
// The live settings of the reading program: one text per registry value name, names compared
// without regard to ASCII case ("ChkTrans" and "chkTrans" are one value). The settings panel's
// widgets edit it and every operation reads the value it needs at the moment it needs it.
// Check boxes hold "0" or "1".

#include <map>
#include <string>
#include <string_view>

namespace omr::reader {

class Settings {
 public:
  // "" when the value was never set.
  const std::string& text(std::string_view name) const;
  void setText(std::string_view name, std::string value);
  bool has(std::string_view name) const;

  // A check box is on when its text is a whole number other than 0.
  bool isChecked(std::string_view name) const;
  void setChecked(std::string_view name, bool checked);

 private:
  struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  std::map<std::string, std::string, NameLess> m_values;
};

}  // namespace omr::reader
