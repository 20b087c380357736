#include "omr/layout/MarkKinds.h"

#include <array>
#include <cstddef>

namespace omr::layout {
namespace {

struct MarkKind {
  std::string_view name;
  int firstNumber;           // counting kinds: the label of choice 1; -1 for the alphabets
  std::string_view letters;  // UTF-8, one label per character
};

// Kind 4 is the half-width katakana from ｱ to ﾝ in code order; kind 8 shows its "+" as "±".
constexpr std::array<MarkKind, kMarkKindCount> kKinds{{
    {"1～99", 1, ""},
    {"0～99", 0, ""},
    {"A～Z", -1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"a～z", -1, "abcdefghijklmnopqrstuvwxyz"},
    {"ｱｲｳｴ～ﾝ", -1, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ"},
    {"ｲﾛﾊﾆ～ﾝ", -1, "ｲﾛﾊﾆﾎﾍﾄﾁﾘﾇﾙｦﾜｶﾖﾀﾚｿﾂﾈﾅﾗﾑｳﾉｵｸﾔﾏｹﾌｺｴﾃｱｻｷﾕﾒﾐｼﾋﾓｾｽﾝ"},
    {"0～9A～Z", -1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"-0～9A～Z", -1, "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"-±0～9A～Z", -1, "-±0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
}};

const MarkKind* findKind(int kind) {
  if (kind < 0 || kind >= kMarkKindCount) return nullptr;
  return &kKinds[static_cast<std::size_t>(kind)];
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The index-th (0-based) UTF-8 character of text; empty when there is none.
std::string_view nthCharacter(std::string_view text, int index) {
  std::size_t start = 0;
  for (int i = 0; start < text.size(); ++i) {
    std::size_t end = start + 1;
    while (end < text.size() && isContinuationByte(text[end])) ++end;
    if (i == index) return text.substr(start, end - start);
    start = end;
  }
  return {};
}

int characterCount(std::string_view text) {
  int count = 0;
  for (char c : text) count += isContinuationByte(c) ? 0 : 1;
  return count;
}

}  // namespace

std::optional<std::string> choiceLabel(int kind, int choice) {
  const MarkKind* markKind = findKind(kind);
  if (markKind == nullptr || choice < 1) return std::nullopt;
  if (markKind->firstNumber >= 0) return std::to_string(choice - 1 + markKind->firstNumber);
  const std::string_view label = nthCharacter(markKind->letters, choice - 1);
  if (label.empty()) return std::nullopt;
  return std::string(label);
}

std::string_view markKindName(int kind) {
  const MarkKind* markKind = findKind(kind);
  return markKind == nullptr ? std::string_view{} : markKind->name;
}

int alphabetSize(int kind) {
  const MarkKind* markKind = findKind(kind);
  return markKind == nullptr ? 0 : characterCount(markKind->letters);
}

}  // namespace omr::layout
