/*
 * Turns the sheetgen arguments into a CommandLine. Flags look up a table that sets a field on the
 * line. Value options take the next argument and store it in GeneratorOptions, returning false to
 * reject it. parseCommandLine walks the arguments left to right and stops at the first error. A
 * repeated option overwrites the earlier value, except --answer, which accumulates.
 */
#include "omr/sheetgen/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>
#include <string_view>

namespace omr::sheetgen {

// main prints this text for --help and after any parse error.
const char* const kUsage =
    "usage: sheetgen [options]    (sheetgen --version: the suite's version)\n"
    "Writes a synthetic answer sheet scan NAME.<ext>, its layout NAME.ini and the expected\n"
    "answers NAME.expected into DIR. Question and choice numbers are 1-based.\n"
    "  --out DIR              output folder (.)\n"
    "  --name NAME            file name stem (sheet)\n"
    "  --questions N          questions (50)\n"
    "  --choices N            choices per question (10)\n"
    "  --dpi N                resolution of sheet, scan and layout, 100..600 (300)\n"
    "  --seed N               random seed; the same seed gives the same files (1)\n"
    "  --kinds K,K,...        label kinds 0..8 given to the questions in turn (0)\n"
    "  --multi Q,Q,...        multi-answer questions\n"
    "  --image-areas          a name box and a free-answer box as image areas\n"
    "  --blank                write no answers\n"
    "  --mix                  mix in partial, faint, erased, double, stray and blank answers\n"
    "  --answer Q=C[:STYLE][,C[:STYLE]...]\n"
    "                         answer of question Q; STYLE full|partial|faint|erased|stray\n"
    "  --ink grey|pink        colour of the printed ovals and text (grey)\n"
    "  --rotate-deg X         tilt in degrees, clockwise (0)\n"
    "  --shift DX,DY          move the sheet by DX, DY pixels (0,0)\n"
    "  --upside-down          the sheet was scanned turned by 180 degrees\n"
    "  --scale X              printed at X times its size about the page centre,\n"
    "                         as \"fit to page\" prints (0.97), 0.5..2 (1)\n"
    "  --noise X              sensor noise, standard deviation in grey levels (0)\n"
    "  --blur                 3 x 3 box blur\n"
    "  --format jpg|bmp|png|gif  image format (jpg)\n"
    "  --quality N            JPEG quality (90)\n"
    "  --layout-only          write the layout file only\n";

namespace {

// Printers scale pages by a few percent; anything far beyond half or double is a typing error.
constexpr double kMinPrintScale = 0.5;
constexpr double kMaxPrintScale = 2.0;

template <class T>
bool parseNumber(std::string_view text, T& value) {
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && ptr == text.data() + text.size();
}

// Clears `values` first, so a repeated option replaces the earlier list. Each item gets `offset`
// added, e.g. --multi "3,5" with -1 stores 2 and 4. Any empty or non-numeric item fails the whole
// list.
bool parseIntList(std::string_view text, std::vector<int>& values, int offset) {
  values.clear();
  while (true) {
    const std::size_t comma = text.find(',');
    int value = 0;
    if (!parseNumber(text.substr(0, comma), value)) return false;
    values.push_back(value + offset);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

using ValueOption = std::function<bool(GeneratorOptions&, std::string_view)>;
using FlagOption = std::function<void(CommandLine&)>;

const std::map<std::string_view, ValueOption>& valueOptions() {
  static const std::map<std::string_view, ValueOption> options = {
      {"--out",
       [](GeneratorOptions& o, std::string_view v) {
         // The value is stored even when empty, but returning false then aborts parsing.
         o.outDir = std::string(v);
         return !v.empty();
       }},
      {"--name",
       [](GeneratorOptions& o, std::string_view v) {
         o.name = std::string(v);
         return !v.empty();
       }},
      {"--questions",
       [](GeneratorOptions& o, std::string_view v) { return parseNumber(v, o.sheet.questions); }},
      {"--choices",
       [](GeneratorOptions& o, std::string_view v) { return parseNumber(v, o.sheet.choices); }},
      {"--dpi",
       [](GeneratorOptions& o, std::string_view v) { return parseNumber(v, o.sheet.dpi); }},
      {"--seed", [](GeneratorOptions& o, std::string_view v) { return parseNumber(v, o.seed); }},
      {"--kinds",
       [](GeneratorOptions& o, std::string_view v) { return parseIntList(v, o.sheet.kinds, 0); }},
      {"--multi", [](GeneratorOptions& o,
                     std::string_view v) { return parseIntList(v, o.sheet.multiAnswer, -1); }},
      {"--answer",
       [](GeneratorOptions& o, std::string_view v) {
         // Stored unparsed; Generator checks the question against the design and the choices
         // against its choice count.
         o.answers.emplace_back(v);
         return true;
       }},
      {"--ink",
       [](GeneratorOptions& o, std::string_view v) {
         // Any other text first sets grey, then the return value rejects it; "gray" is accepted as
         // grey.
         o.ink = v == "pink" ? PrintInk::Pink : PrintInk::Grey;
         return v == "pink" || v == "grey" || v == "gray";
       }},
      {"--rotate-deg", [](GeneratorOptions& o,
                          std::string_view v) { return parseNumber(v, o.scan.rotateDegrees); }},
      {"--shift",
       [](GeneratorOptions& o, std::string_view v) {
         std::vector<int> xy;
         // Exactly two numbers are required; "5" or "1,2,3" are rejected.
         if (!parseIntList(v, xy, 0) || xy.size() != 2) return false;
         o.scan.shiftX = xy[0];
         o.scan.shiftY = xy[1];
         return true;
       }},
      {"--scale",
       [](GeneratorOptions& o, std::string_view v) {
         // The value is written before the range check, but a rejection aborts the whole parse
         // anyway.
         return parseNumber(v, o.scan.printScale) && o.scan.printScale >= kMinPrintScale &&
                o.scan.printScale <= kMaxPrintScale;
       }},
      {"--noise",
       [](GeneratorOptions& o, std::string_view v) {
         // Negative noise is rejected; zero adds none.
         return parseNumber(v, o.scan.noise) && o.scan.noise >= 0;
       }},
      {"--quality",
       [](GeneratorOptions& o, std::string_view v) { return parseNumber(v, o.quality); }},
      {"--format",
       [](GeneratorOptions& o, std::string_view v) {
         // "jpg" and "jpeg" both choose JPEG; the match is case-sensitive.
         static const std::map<std::string_view, ImageFileFormat> formats = {
             {"jpg", ImageFileFormat::Jpeg},
             {"jpeg", ImageFileFormat::Jpeg},
             {"bmp", ImageFileFormat::Bmp},
             {"png", ImageFileFormat::Png},
             {"gif", ImageFileFormat::Gif}};
         const auto it = formats.find(v);
         if (it == formats.end()) return false;
         o.format = it->second;
         return true;
       }},
  };
  return options;
}

const std::map<std::string_view, FlagOption>& flagOptions() {
  static const std::map<std::string_view, FlagOption> options = {
      {"--help", [](CommandLine& c) { c.help = true; }},
      {"--upside-down", [](CommandLine& c) { c.options.scan.upsideDown = true; }},
      {"--blur", [](CommandLine& c) { c.options.scan.blur = true; }},
      {"--image-areas", [](CommandLine& c) { c.options.sheet.imageAreas = true; }},
      {"--blank", [](CommandLine& c) { c.options.mix = AnswerMix::Blank; }},
      {"--mix", [](CommandLine& c) { c.options.mix = AnswerMix::Mixed; }},
      {"--layout-only", [](CommandLine& c) { c.options.layoutOnly = true; }},
  };
  return options;
}

}  // namespace

platform::Result<CommandLine> parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    // Flags are matched first and take no value; the two tables share no names.
    if (const auto flag = flagOptions().find(name); flag != flagOptions().end()) {
      flag->second(line);
      continue;
    }
    const auto option = valueOptions().find(name);
    if (option == valueOptions().end()) return platform::Error{"unknown option " + name};
    // A value option given last has no value to take.
    if (i + 1 == arguments.size()) return platform::Error{name + " needs a value"};
    // ++i consumes the value so it is never read as an option. A value starting with "--" is still
    // taken as a value, e.g. "--name --blur" names the files "--blur".
    const std::string& value = arguments[++i];
    if (!option->second(line.options, value)) {
      return platform::Error{"bad value for " + name + ": " + value};
    }
  }
  // --help does not stop the walk, so later arguments are still checked and "--help --bogus" is an
  // error.
  return line;
}

}  // namespace omr::sheetgen
