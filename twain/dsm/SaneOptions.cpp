/*
 * Wraps one SANE handle's scan-mode, scan-source and resolution options. The constructor looks up
 * their indices by name once, and every getter and setter goes through descriptor(), which yields
 * nullptr for an absent option. toDpi and fromDpi convert resolutions between the backend's
 * integer or fixed-point words and doubles, so callers deal only in dpi.
 */
#include "SaneOptions.h"

#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace omr::twain {
namespace {

double toDpi(SANE_Value_Type type, SANE_Word word) {
  // SANE_UNFIX turns a fixed-point word back into a double; integer words are used as they are.
  return type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : static_cast<double>(word);
}

SANE_Word fromDpi(SANE_Value_Type type, double dpi) {
  // Integer backends get the dpi rounded, so 299.6 becomes 300.
  return type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : static_cast<SANE_Word>(std::lround(dpi));
}

// An option can be written only when it is present, active and settable by software.
bool settable(const SANE_Option_Descriptor* option) {
  return option != nullptr && SANE_OPTION_IS_ACTIVE(option->cap) &&
         SANE_OPTION_IS_SETTABLE(option->cap);
}

}  // namespace

std::string saneStatusText(SANE_Status status) { return sane_strstatus(status); }

// Each index is -1 when the device lacks that option.
SaneOptions::SaneOptions(SANE_Handle handle)
    : m_handle(handle),
      m_mode(find(SANE_NAME_SCAN_MODE)),
      m_source(find(SANE_NAME_SCAN_SOURCE)),
      m_resolution(find(SANE_NAME_SCAN_RESOLUTION)) {}

const SANE_Option_Descriptor* SaneOptions::descriptor(int option) const {
  // Index 0, which holds the option count, and the -1 of a missing option give no descriptor.
  return option > 0 ? sane_get_option_descriptor(m_handle, option) : nullptr;
}

int SaneOptions::find(const char* name) const {
  // Option 0 is the number of options.
  SANE_Int count = 0;
  if (sane_control_option(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) {
    return -1;
  }
  // Indices run from 1 to count - 1, and the first option whose name matches is returned.
  for (int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(m_handle, i);
    if (option != nullptr && option->name != nullptr && std::strcmp(option->name, name) == 0) {
      return i;
    }
  }
  return -1;
}

std::vector<std::string> SaneOptions::stringList(int option) const {
  std::vector<std::string> values;
  const SANE_Option_Descriptor* d = descriptor(option);
  // Only string options constrained to a list have values to offer; the list ends at a null
  // pointer.
  if (d == nullptr || d->type != SANE_TYPE_STRING ||
      d->constraint_type != SANE_CONSTRAINT_STRING_LIST) {
    return values;
  }
  for (const SANE_String_Const* s = d->constraint.string_list; *s != nullptr; ++s) {
    values.emplace_back(*s);
  }
  return values;
}

std::optional<std::string> SaneOptions::currentString(int option) const {
  const SANE_Option_Descriptor* d = descriptor(option);
  if (d == nullptr || d->type != SANE_TYPE_STRING || d->size <= 0) return std::nullopt;
  // The buffer has the option's declared size, which is what the backend writes into.
  std::string value(static_cast<std::size_t>(d->size), '\0');
  if (sane_control_option(m_handle, option, SANE_ACTION_GET_VALUE, value.data(), nullptr) !=
      SANE_STATUS_GOOD) {
    return std::nullopt;
  }
  // Cut at the first NUL the backend wrote, dropping the rest of the buffer.
  value.resize(std::strlen(value.c_str()));
  return value;
}

platform::Status SaneOptions::setString(int option, const std::string& value) {
  const SANE_Option_Descriptor* d = descriptor(option);
  if (!settable(d)) return platform::Error{"option cannot be set"};
  std::string buffer = value;
  // The buffer is at least the option's declared size and at least the value plus its NUL: "Gray"
  // for an option of size 32 is sent as 32 bytes.
  buffer.resize(std::max<std::size_t>(buffer.size() + 1, static_cast<std::size_t>(d->size)));
  const SANE_Status status =
      sane_control_option(m_handle, option, SANE_ACTION_SET_VALUE, buffer.data(), nullptr);
  // The message names the option that was refused.
  if (status != SANE_STATUS_GOOD) return platform::Error{d->name + (": " + saneStatusText(status))};
  return platform::success();
}

std::optional<SaneOptions::Range> SaneOptions::resolutionRange() const {
  const SANE_Option_Descriptor* d = descriptor(m_resolution);
  // Only a settable integer or fixed-point option counts as a resolution range.
  if (!settable(d) || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED)) return std::nullopt;
  Range range;
  range.current = resolution();
  if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
    range.min = toDpi(d->type, d->constraint.range->min);
    range.max = toDpi(d->type, d->constraint.range->max);
  } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list[0] > 0) {
    // The first word is the list's length.
    const SANE_Word* words = d->constraint.word_list;
    range.min = range.max = toDpi(d->type, words[1]);
    // Example: the list 3, 150, 300, 600 gives min 150 and max 600.
    for (SANE_Word i = 1; i <= words[0]; ++i) {
      range.min = std::min(range.min, toDpi(d->type, words[i]));
      range.max = std::max(range.max, toDpi(d->type, words[i]));
    }
  } else {
    // Without a constraint only the current value is known, so it is both bounds.
    range.min = range.max = range.current;
  }
  return range;
}

double SaneOptions::resolution() const {
  const SANE_Option_Descriptor* d = descriptor(m_resolution);
  SANE_Word word = 0;
  // Gives 0 for a missing or non-numeric option or for a failed read.
  if (d == nullptr || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) ||
      sane_control_option(m_handle, m_resolution, SANE_ACTION_GET_VALUE, &word, nullptr) !=
          SANE_STATUS_GOOD) {
    return 0;
  }
  return toDpi(d->type, word);
}

platform::Status SaneOptions::setResolution(double dpi) {
  const SANE_Option_Descriptor* d = descriptor(m_resolution);
  if (!settable(d)) return platform::Error{"the resolution cannot be set"};
  // A backend with a word list rounds to its nearest entry itself (SANE_INFO_INEXACT).
  SANE_Word word = fromDpi(d->type, dpi);
  const SANE_Status status =
      sane_control_option(m_handle, m_resolution, SANE_ACTION_SET_VALUE, &word, nullptr);
  if (status != SANE_STATUS_GOOD) return platform::Error{"resolution: " + saneStatusText(status)};
  return platform::success();
}

}  // namespace omr::twain
