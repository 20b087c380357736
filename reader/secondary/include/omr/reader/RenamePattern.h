#pragma once
// The file-name pattern of the renaming panel: pieces separated by commas (or, failing that, by
// tabs, or by blanks). A numeric piece names a column of the result table; any other piece, an
// empty one too, is literal text used exactly as written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omr::reader {

// "、" and "，" count as commas, and the pattern is narrowed to half-width first.
std::vector<std::string> patternPieces(std::string_view pattern);

// The column a piece names: a decimal number between optional blanks (sign, fraction and exponent
// allowed), rounded to the nearest whole number, halves to even. Nothing for a literal piece.
// A number too large (or too small) to be read names column -1, which no table has.
std::optional<long long> pieceColumn(std::string_view piece);

// Every character a file name cannot or should not hold (" * > \ ' : < / ? |) becomes "_".
std::string withForbiddenCharactersReplaced(std::string name);

}  // namespace omr::reader
