// omrex-cli: the reading program without windows, for scripts and large batches.
//
//   omrex-cli read --layout FRONT.ini [--layout2 BACK.ini] [--cutouts DIR] [--debug] [--jobs N]
//                  [--answer-sheet first] [--points-sheet first] [OUTPUT OPTIONS] --out BASE
//                  IMAGE_OR_FOLDER...
//                  [--return-images] [--rename PATTERN --rename-to DIR [--prefix P] [--postfix S]]
//   omrex-cli rescore READING.csv --key FILE [--layout FRONT.ini] [--images DIR]
//                  [OUTPUT OPTIONS] --out BASE
//   omrex-cli rescore READING.csv --reread IMAGE_OR_FOLDER... [--layout FRONT.ini]
//                  [OUTPUT OPTIONS] --out BASE
//   omrex-cli pdf2jpg PDF... --out DIR [--rotate ANGLE]
//   omrex-cli rotate IMAGE... --out DIR --angle ANGLE
//
// OUTPUT OPTIONS: [--key FILE] [--score] [--count N] [--export] [--transpose] [--overwrite]
//                 [--set NAME=VALUE]...

#include <cstdio>
#include <string>
#include <vector>

#include "CliArguments.h"
#include "CliCommon.h"
#include "Commands.h"
#include "omr/platform/Version.h"

namespace {

using namespace omr::reader::cli;

// Goes to stderr by default; only --help passes stdout, so help exits 0 with its text on stdout,
// while every refusal shows usage on stderr.
void usage(std::FILE* to = stderr) {
  std::fprintf(to,
               "usage: omrex-cli --help | --version\n"
               "       omrex-cli read --layout FRONT.ini [--layout2 BACK.ini] [--cutouts DIR] [--debug]\n"
               "                      [--jobs N] [--answer-sheet first] [--points-sheet first]\n"
               "                      [OUTPUT OPTIONS] --out BASE IMAGE_OR_FOLDER...\n"
               "                      [--return-images]\n"
               "                      [--rename PATTERN --rename-to DIR [--prefix P] [--postfix S]]\n"
               "       omrex-cli rescore READING.csv --key FILE [--layout FRONT.ini] [--images DIR]\n"
               "                      [OUTPUT OPTIONS] --out BASE\n"
               "       omrex-cli rescore READING.csv --reread IMAGE_OR_FOLDER... [--layout FRONT.ini]\n"
               "                      [OUTPUT OPTIONS] --out BASE\n"
               "       omrex-cli pdf2jpg PDF... --out DIR [--rotate ANGLE]\n"
               "       omrex-cli rotate IMAGE... --out DIR --angle ANGLE\n"
               "OUTPUT OPTIONS: [--key FILE] [--score] [--count N] [--export] [--transpose]\n"
               "                [--overwrite] [--set NAME=VALUE]...\n"
               "  --key FILE     answer key, points and rules from a settings, reading or score file\n"
               "  --score        also BASE-採点値.csv (scores, totals printed)\n"
               "  --count N      also BASE-回答別.csv (answers counted up to N, 1 to 99)\n"
               "  --export       also BASE-設定値.csv (the key, points and rules)\n"
               "  --transpose    rows and columns swapped (= --set chkTrans=1)\n"
               "  --overwrite    replace existing files (else an existing file stops the save)\n"
               "read:\n"
               "  --jobs N         sheets read at once, 1 to 64 (default: one per processor)\n"
               "  --return-images  also marked-up return images in BASE-返却/, one per scan, and\n"
               "                   BASE-返却/BASE.pdf of all of them (implies --score)\n"
               "  --rename PATTERN copies of the scans in DIR named by the pattern: comma-separated\n"
               "                   column numbers of the reading file (0 = the scan's name) and\n"
               "                   literal text, e.g. 1,2,--,0; between --prefix and --postfix.\n"
               "                   With --return-images the return images are copied as well, into\n"
               "                   DIR/BASE-返却/, each also as a PDF. Each folder gets a log.txt.\n"
               "pdf2jpg / rotate: the images made are printed, one path per line.\n"
               "  --rotate ANGLE   turn the extracted images by ANGLE degrees (e.g. 90, -90, 180)\n"
               "  --angle ANGLE    turn the images by ANGLE degrees; each becomes DIR/NAME-R.EXT\n");
}

// Arguments is named explicitly because it cannot be deduced from parse. A failed parse prints its
// error message prefixed with the program name, then usage, and refuses; the run function is never
// called.
template <class Arguments, class Parse, class Run>
int runCommand(const std::vector<std::string>& args, Parse parse, Run run) {
  std::string error;
  const std::optional<Arguments> parsed = parse(args, error);
  if (!parsed) {
    std::fprintf(stderr, "omrex-cli: %s\n", error.c_str());
    usage();
    return kExitRefused;
  }
  return run(*parsed);
}

}  // namespace

int main(int argc, char** argv) {
  // argv[0], the program name, is left out, so args[0] is the command word.
  const std::vector<std::string> args(argv + 1, argv + argc);
  // With no arguments the command is empty, matches nothing, and ends at usage with kExitRefused.
  const std::string command = args.empty() ? "" : args.front();
  // The command word is dropped from rest. The offset is 0 when args is empty so that the iterator
  // never moves past end().
  const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  // The comma operator calls usage and then returns 0.
  if (command == "--help" || command == "-h") return usage(stdout), 0;
  if (command == "--version") return std::printf("omrex-cli %s\n", omr::kVersion), 0;
  // Each command pairs its own parser with its runner; pdf2jpg and rotate share PrepareArguments
  // but use different parsers.
  if (command == "read") return runCommand<ReadArguments>(rest, parseReadArguments, runRead);
  if (command == "rescore") return runCommand<RescoreArguments>(rest, parseRescoreArguments, runRescore);
  if (command == "pdf2jpg") return runCommand<PrepareArguments>(rest, parsePdfToJpegArguments, runPdfToJpeg);
  if (command == "rotate") return runCommand<PrepareArguments>(rest, parseRotateArguments, runRotate);
  // Any unknown word, including a misspelt option given as the command, refuses with usage.
  usage();
  return kExitRefused;
}
