/*
 * Parses the arguments of the read, rescore, pdf2jpg and rotate commands. Each parser builds a
 * table of OptionSpec entries whose closures write straight into the result struct, runs the table
 * through parseOptions, and then checks which combinations are required. Options may appear
 * anywhere, and each word that does not start with "--" is positional. On failure, a parser
 * returns nullopt and leaves the message in its error argument. expandInputs replaces each input
 * folder with the files directly inside it.
 */
#include "CliArguments.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <string_view>

#include "omr/reader/ResultSaving.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader::cli {
namespace {

// What an option does with its value (or with "" when it takes none); an error text when the
// value is wrong.
using ApplyOption = std::function<std::optional<std::string>(const std::string& value)>;

struct OptionSpec {
  // Compared against the whole argument, so "--out=x" is an unknown option, not --out with a
  // value.
  std::string_view name;
  // When true, the next argument is taken as the value even if it starts with "--".
  bool takesValue;
  ApplyOption apply;
};

std::optional<std::string> flag(bool& target) {
  target = true;
  return std::nullopt;
}

std::optional<std::string> assignSetting(SettingAssignments& settings, const std::string& text) {
  // The split is at the first "=": "a=b=c" gives name "a" and value "b=c", "a=" gives an empty
  // value, and "=x" is refused.
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return "--set needs NAME=VALUE";
  // Each --set is appended, so a repeated name appears twice, in command-line order.
  settings.emplace_back(text.substr(0, equals), text.substr(equals + 1));
  return std::nullopt;
}

// Each worker holds an engine and a decoded image; more workers than this only cost memory.
constexpr int kMaxJobs = 64;

std::optional<std::string> parseJobs(int& jobs, const std::string& text) {
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  // from_chars must use up the whole text, so "4x", " 4" and "+4" fail, and 0 or 65 fail the range
  // check.
  if (failure != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs) {
    return "--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs);
  }
  return std::nullopt;
}

std::optional<std::string> firstSheetOnly(bool& target, std::string_view option, const std::string& text) {
  // The comparison is exact, so any other word, including "First", is refused.
  if (text != "first") return std::string(option) + " takes only \"first\"";
  target = true;
  return std::nullopt;
}

std::vector<OptionSpec> outputOptions(OutputOptions& output, SettingAssignments& settings) {
  // The closures capture output and settings by reference, so both must outlive the returned
  // table. The callers meet this by passing members of the struct they return.
  return {
      {"--out", true, [&](const std::string& v) { output.outBase = v; return std::optional<std::string>(); }},
      {"--key", true, [&](const std::string& v) { output.keyFile = v; return std::optional<std::string>(); }},
      {"--score", false, [&](const std::string&) { return flag(output.score); }},
      {"--count", true,
       [&](const std::string& v) -> std::optional<std::string> {
         output.countMax = maxChoicesOf(v);
         // An empty result from maxChoicesOf is reported as this range error.
         if (!output.countMax) return "--count needs a whole number from 1 to 99";
         return std::nullopt;
       }},
      {"--export", false, [&](const std::string&) { return flag(output.exportSettings); }},
      {"--transpose", false,
       [&](const std::string&) {
         // --transpose becomes an ordinary setting assignment, keeping its place in order among
         // --set options.
         settings.emplace_back(std::string(setting::kChkTrans), "1");
         return std::optional<std::string>();
       }},
      {"--overwrite", false, [&](const std::string&) { return flag(output.overwrite); }},
      {"--set", true, [&](const std::string& v) { return assignSetting(settings, v); }},
  };
}

std::optional<std::string> parseAngle(std::string& angle, std::string_view option, const std::string& text) {
  int degrees = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), degrees);
  // Only a whole integer is required: "-90" and "450" pass, since no range is checked here.
  if (failure != std::errc() || end != text.data() + text.size()) {
    return std::string(option) + " needs a whole number of degrees";
  }
  // The original text is stored, so "090" is kept as "090".
  angle = text;
  return std::nullopt;
}

ApplyOption setText(std::string& target) {
  // The closure holds a reference, so target must outlive the option table.
  return [&target](const std::string& v) { target = v; return std::optional<std::string>(); };
}

// Options anywhere, everything else positional.
bool parseOptions(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                  std::vector<std::string>& positional, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.starts_with("--")) {
      positional.push_back(arg);
      continue;
    }
    const auto spec = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return s.name == arg; });
    if (spec == specs.end()) {
      error = "unknown option " + arg;
      return false;
    }
    // A value-taking option given as the last argument has nothing left to take.
    if (spec->takesValue && i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    // The pre-increment consumes the value here, so the loop does not see it again as a positional
    // argument. Parsing stops at the first error.
    const std::optional<std::string> problem = spec->apply(spec->takesValue ? args[++i] : std::string());
    if (problem) {
      error = *problem;
      return false;
    }
  }
  return true;
}

// The renaming options belong together: --rename and --rename-to both or none of them.
std::optional<std::string> checkRename(const RenameArguments& rename) {
  // --prefix or --postfix given alone also counts, and then demands both --rename and --rename-to.
  const bool anyGiven = !rename.pattern.empty() || !rename.folder.empty() || !rename.prefix.empty() ||
                        !rename.postfix.empty();
  if (anyGiven && (rename.pattern.empty() || rename.folder.empty())) {
    return "--rename needs a pattern and --rename-to DIR";
  }
  return std::nullopt;
}

}  // namespace

std::optional<ReadArguments> parseReadArguments(const std::vector<std::string>& args, std::string& error) {
  ReadArguments read;
  RenameArguments rename;
  // The shared output options come first in the table, followed by the read-only ones.
  std::vector<OptionSpec> specs = outputOptions(read.output, read.settings);
  specs.insert(specs.end(), {
      {"--layout", true, setText(read.layout)},
      {"--layout2", true, setText(read.layout2)},
      {"--cutouts", true, [&](const std::string& v) { read.cutOutFolder = v; return std::optional<std::string>(); }},
      {"--jobs", true, [&](const std::string& v) { return parseJobs(read.jobs, v); }},
      {"--debug", false, [&](const std::string&) { return flag(read.debug); }},
      {"--answer-sheet", true,
       [&](const std::string& v) { return firstSheetOnly(read.answerSheetFirst, "--answer-sheet", v); }},
      {"--points-sheet", true,
       [&](const std::string& v) { return firstSheetOnly(read.pointsSheetFirst, "--points-sheet", v); }},
      {"--return-images", false, [&](const std::string&) { return flag(read.returnImages); }},
      {"--rename", true, setText(rename.pattern)},
      {"--rename-to", true, setText(rename.folder)},
      {"--prefix", true, setText(rename.prefix)},
      {"--postfix", true, setText(rename.postfix)},
  });
  if (!parseOptions(args, specs, read.inputs, error)) return std::nullopt;
  if (read.layout.empty() || read.output.outBase.empty() || read.inputs.empty()) {
    error = "read needs --layout, --out and at least one image or folder";
    return std::nullopt;
  }
  if (const std::optional<std::string> problem = checkRename(rename)) {
    error = *problem;
    return std::nullopt;
  }
  // read.rename is set only when renaming was asked for; checkRename has already ensured the
  // folder comes with it.
  if (!rename.pattern.empty()) read.rename = rename;
  // Return images are drawn from the scores.
  if (read.returnImages) read.output.score = true;
  return read;
}

std::optional<RescoreArguments> parseRescoreArguments(const std::vector<std::string>& args,
                                                      std::string& error) {
  RescoreArguments rescore;
  std::vector<OptionSpec> specs = outputOptions(rescore.output, rescore.settings);
  specs.insert(specs.end(), {
      {"--layout", true, [&](const std::string& v) { rescore.layout = v; return std::optional<std::string>(); }},
      {"--images", true, [&](const std::string& v) { rescore.imagesFolder = v; return std::optional<std::string>(); }},
      {"--reread", false, [&](const std::string&) { return flag(rescore.reread); }},
  });
  std::vector<std::string> positional;
  if (!parseOptions(args, specs, positional, error)) return std::nullopt;
  // Read again, the scans give the answers: a key is only needed for scoring.
  if (rescore.reread) {
    if (positional.size() < 2 || rescore.output.outBase.empty()) {
      error = "rescore --reread needs one reading file, at least one image or folder and --out";
      return std::nullopt;
    }
    rescore.rereadInputs.assign(positional.begin() + 1, positional.end());
  } else if (positional.size() != 1 || !rescore.output.keyFile || rescore.output.outBase.empty()) {
    error = "rescore needs one reading file, --key and --out";
    return std::nullopt;
  }
  // In both modes the first positional argument is the reading file.
  rescore.readingFile = positional.front();
  return rescore;
}

std::optional<PrepareArguments> parsePdfToJpegArguments(const std::vector<std::string>& args,
                                                        std::string& error) {
  PrepareArguments prepare;
  const std::vector<OptionSpec> specs{
      {"--out", true, setText(prepare.outFolder)},
      {"--rotate", true, [&](const std::string& v) { return parseAngle(prepare.angle, "--rotate", v); }},
  };
  if (!parseOptions(args, specs, prepare.files, error)) return std::nullopt;
  // --rotate is optional for pdf2jpg; an empty angle means no rotation was given.
  if (prepare.files.empty() || prepare.outFolder.empty()) {
    error = "pdf2jpg needs --out and at least one PDF";
    return std::nullopt;
  }
  return prepare;
}

std::optional<PrepareArguments> parseRotateArguments(const std::vector<std::string>& args, std::string& error) {
  PrepareArguments prepare;
  const std::vector<OptionSpec> specs{
      {"--out", true, setText(prepare.outFolder)},
      {"--angle", true, [&](const std::string& v) { return parseAngle(prepare.angle, "--angle", v); }},
  };
  if (!parseOptions(args, specs, prepare.files, error)) return std::nullopt;
  // Unlike pdf2jpg, rotate requires an angle.
  if (prepare.files.empty() || prepare.outFolder.empty() || prepare.angle.empty()) {
    error = "rotate needs --out, --angle and at least one image";
    return std::nullopt;
  }
  return prepare;
}

std::vector<std::string> expandInputs(const std::vector<std::string>& inputs) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const std::string& input : inputs) {
    std::error_code error;
    // A path that is missing or unreadable gives false and is passed through unchanged, for later
    // stages to report.
    if (!fs::is_directory(input, error)) {
      files.push_back(input);
      continue;
    }
    std::vector<std::string> inside;
    // If the folder cannot be opened, the iterator starts at its end, so that folder adds nothing.
    for (const auto& entry : fs::directory_iterator(input, error)) {
      // Subfolders are skipped: only one level is expanded.
      if (!entry.is_directory(error)) inside.push_back(entry.path().string());
    }
    // Each folder's files are sorted, while the inputs keep their command-line order.
    std::sort(inside.begin(), inside.end());
    files.insert(files.end(), inside.begin(), inside.end());
  }
  return files;
}

}  // namespace omr::reader::cli
