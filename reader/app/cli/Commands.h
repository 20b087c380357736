#pragma once
// The subcommands of omrex-cli; each returns the program's exit code.

#include "CliArguments.h"

namespace omr::reader::cli {

// Reads the images into a new table, optionally takes its first sheet(s) as answer key and
// points and imports a key, then writes the result files.
int runRead(const ReadArguments& args);

// Opens a reading file to show it only, imports the key, and writes the result files again.
int runRescore(const RescoreArguments& args);

// Extracts the images of the PDFs into the output folder as JPEGs (turned when asked) and prints
// their paths, one per line.
int runPdfToJpeg(const PrepareArguments& args);
// Turns the images into the output folder and prints the turned images there, one per line.
int runRotate(const PrepareArguments& args);

}  // namespace omr::reader::cli
