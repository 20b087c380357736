// omrex-cli: the reading program without windows, for scripts and large batches.
//
//   omrex-cli read --layout FRONT.ini [--layout2 BACK.ini] [--cutouts DIR] [--debug] [--jobs N]
//                  [--answer-sheet first] [--points-sheet first] [OUTPUT OPTIONS] --out BASE
//                  IMAGE_OR_FOLDER...
//   omrex-cli rescore READING.csv --key FILE [--layout FRONT.ini] [--images DIR]
//                  [OUTPUT OPTIONS] --out BASE
//
// OUTPUT OPTIONS: [--key FILE] [--score] [--count N] [--export] [--transpose] [--overwrite]
//                 [--set NAME=VALUE]...

#include <cstdio>
#include <string>
#include <vector>

#include "CliArguments.h"
#include "CliCommon.h"
#include "Commands.h"

namespace {

using namespace omr::reader::cli;

void usage() {
  std::fprintf(stderr,
               "usage: omrex-cli read --layout FRONT.ini [--layout2 BACK.ini] [--cutouts DIR] [--debug]\n"
               "                      [--jobs N] [--answer-sheet first] [--points-sheet first]\n"
               "                      [OUTPUT OPTIONS] --out BASE IMAGE_OR_FOLDER...\n"
               "       omrex-cli rescore READING.csv --key FILE [--layout FRONT.ini] [--images DIR]\n"
               "                      [OUTPUT OPTIONS] --out BASE\n"
               "OUTPUT OPTIONS: [--key FILE] [--score] [--count N] [--export] [--transpose]\n"
               "                [--overwrite] [--set NAME=VALUE]...\n"
               "  --key FILE     answer key, points and rules from a settings, reading or score file\n"
               "  --score        also BASE-採点値.csv (scores, totals printed)\n"
               "  --count N      also BASE-回答別.csv (answers counted up to N, 1 to 99)\n"
               "  --export       also BASE-設定値.csv (the key, points and rules)\n"
               "  --transpose    rows and columns swapped (= --set chkTrans=1)\n"
               "  --overwrite    replace existing files (else an existing file stops the save)\n");
}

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
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string command = args.empty() ? "" : args.front();
  const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (command == "read") return runCommand<ReadArguments>(rest, parseReadArguments, runRead);
  if (command == "rescore") return runCommand<RescoreArguments>(rest, parseRescoreArguments, runRescore);
  usage();
  return kExitRefused;
}
