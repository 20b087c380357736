#pragma once
// Pieces of the outside tools' command lines. The command lines are Windows-style texts that
// Process::start splits back into arguments; every text that comes from a user (a file name, an
// answer key, a score) has to arrive at the tool as one argument that the tool takes literally.

#include <filesystem>
#include <string>
#include <string_view>

namespace omr::reader {

// `text` in double quotes, with the escapes the command-line splitter needs so that it gives back
// exactly `text` (a quote inside, backslashes before the closing quote). An ordinary text is just
// wrapped in quotes.
std::string quotedArgument(std::string_view text);

// A path as the tools get it: made absolute when it is relative, so that no name can start with
// "-" (an option), "@" (a list file), "~" or "name:" (a format prefix), then quoted.
std::string quotedPath(const std::filesystem::path& path);

// Text for the converter to draw exactly as written. The converter reads "%" as the start of an
// escape ("%w" draws the width), "\" as an escape character, and a leading "@" as "draw the
// contents of this file"; each is escaped so that the converter gives back the text itself.
std::string literalDrawingText(std::string_view text);

// The drawing text as one quoted argument, ready to follow "-annotate +x+y ".
std::string quotedDrawingText(std::string_view text);

// A rotation angle as typed: a number goes into the command line as it is; anything else is
// quoted, so that it cannot add arguments of its own (the converter then refuses it).
std::string angleArgument(std::string_view angle);

// True when a path holds characters the converter may read as patterns, in a folder name too
// ("%d" numbers frames; "*", "?", "[...]" and "{...}" are matched against existing files).
bool isPatternPath(const std::filesystem::path& path);

}  // namespace omr::reader
