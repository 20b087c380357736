// tavrin-read: a diagnostic client of the recognition engine. It creates the engine by its
// ProgID, like the reading program does, and prints what the engine reports.
//
//   tavrin-read --layout-info LAYOUT
//   tavrin-read [--json] [options] LAYOUT IMAGE...

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Layout.h"
#include "omr/engine/ITavrin.h"
#include "omr/platform/Com.h"
#include "omr/platform/Version.h"

namespace {

using omr::com::Bstr;
using omr::com::ComPtr;
using omr::engine::ITavrin;
using omr::engine::LONG;

// retValue starts at -1, so it stays -1 if the engine leaves it unset; ret holds the call's own
// status.
struct OptionReply {
  LONG retValue = -1;
  std::string text;
  LONG ret = 0;
};

// Sends one put_Options call with the action name, a numeric value and a text value. It collects
// the numeric reply, the text reply as UTF-8 and the status. Callers in this tool read only
// retValue or text.
OptionReply callOption(ITavrin& engine, const char* action, LONG value = 0,
                       const std::string& valueText = {}) {
  OptionReply reply;
  Bstr actionText(action);
  Bstr input(valueText);
  Bstr output;
  engine.put_Options(actionText.get(), value, input.get(), &reply.retValue, output.out(),
                     &reply.ret);
  reply.text = output.utf8();
  return reply;
}

// Ordered key=value lines of one report, printed plainly or as one JSON object.
using Report = std::vector<std::pair<std::string, std::string>>;

std::string jsonQuoted(const std::string& text) {
  std::string quoted = "\"";
  // Iterating as unsigned char keeps bytes above 0x7F from comparing as negative and being escaped
  // as control characters.
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      quoted += escape;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

// Keeps the report's order either way: one key=value line per entry, or a single JSON object on
// one line.
void printReport(const Report& report, bool json) {
  if (!json) {
    for (const auto& [key, value] : report) std::printf("%s=%s\n", key.c_str(), value.c_str());
    return;
  }
  std::string line = "{";
  for (const auto& [key, value] : report) {
    // Anything beyond the opening brace means a pair is already written, so every pair but the
    // first gets a leading comma.
    if (line.size() > 1) line += ",";
    line += jsonQuoted(key) + ":" + jsonQuoted(value);
  }
  std::printf("%s}\n", line.c_str());
}

// An empty list has no entries; otherwise the count is commas plus one, so "a,b,c" gives 3 and
// "a,,b" also gives 3.
std::size_t countEntries(const std::string& commaList) {
  if (commaList.empty()) return 0;
  std::size_t count = 1;
  for (const char c : commaList) count += c == ',';
  return count;
}

// Set actions the command line can give, in the order they are applied.
const std::map<std::string, std::string> kSetOptions = {
    {"--nomarkmin-1000", "set_nomarkmin_1000"},
    {"--nomarkmin-dots", "set_nomarkmin_dots"},
    {"--markcolormin", "set_markcolormin"},
    {"--multi-marked-multiply-1000", "set_multi_marked_multiply_1000"},
    {"--zero-mark-color-min", "set_zero_mark_color_min"},
    {"--debug", "set_debug_filename"},
    {"--cutouts", "set_imagearea_jpeg_file"},
    {"--scale-percent", "set_imagescale_rate_percent"},
    {"--sharpen", "set_imagesharpen_rate"},
};
// These two actions carry a file name in the text argument; every other set action carries a whole
// number in the numeric argument.
bool takesText(const std::string& action) {
  return action == "set_debug_filename" || action == "set_imagearea_jpeg_file";
}

// The whole text must be a decimal number: "-5" gives -5, while "12x", "+3", " 7", an empty string
// or a value beyond LONG all give nullopt.
std::optional<LONG> parseLong(const std::string& text) {
  LONG value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct Arguments {
  bool layoutInfo = false;
  bool json = false;
  // Pairs keep command-line order, and a repeated option is kept each time it appears.
  std::vector<std::pair<std::string, std::string>> setActions;  // action, argument
  std::vector<std::string> files;                               // layout, then images
};

// Options and file names may be interleaved. An unknown "--" option, a set option with no value
// after it, or a non-numeric value for a numeric action gives nullopt. --help and --version are
// unknown here, because main only honours them as the first argument.
std::optional<Arguments> parseArguments(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--layout-info") {
      args.layoutInfo = true;
    } else if (arg == "--json") {
      args.json = true;
    } else if (const auto it = kSetOptions.find(arg); it != kSetOptions.end()) {
      if (i + 1 >= argc) return std::nullopt;
      const std::string value = argv[++i];
      // Checking numbers here is what lets readImage dereference parseLong without a test.
      if (!takesText(it->second) && !parseLong(value)) {
        std::fprintf(stderr, "tavrin-read: %s needs a whole number, not \"%s\"\n", arg.c_str(),
                     value.c_str());
        return std::nullopt;
      }
      args.setActions.emplace_back(it->second, value);
    } else if (arg.rfind("--", 0) == 0) {
      return std::nullopt;
    } else {
      args.files.push_back(arg);
    }
  }
  // --layout-info takes exactly one file, the layout; a reading needs the layout plus at least one
  // image.
  const bool enoughFiles = args.layoutInfo ? args.files.size() == 1 : args.files.size() >= 2;
  if (!enoughFiles) return std::nullopt;
  return args;
}

// The status the engine returns for the layout is not examined here.
void loadLayout(ITavrin& engine, const std::string& layoutFile) {
  LONG status = 0;
  engine.put_IniFilename(Bstr(layoutFile).get(), &status);
}

Report layoutInfo(ITavrin& engine, const std::string& layoutFile) {
  const OptionReply kinds = callOption(engine, "get_markkinds");
  const OptionReply multi = callOption(engine, "get_multi_questions");
  // Turns an action's numeric reply into decimal text for the report.
  auto value = [&](const char* action) { return std::to_string(callOption(engine, action).retValue); };
  // The engine tells the width of the widest question only with its completion notification,
  // after a run; here it comes from reading the layout file with the engine's own reader.
  const int choices = omr::engine::loadLayout(layoutFile).choiceCount;
  // "questions" is the number of comma-separated entries in the kinds text.
  return {
      {"questions", std::to_string(countEntries(kinds.text))},
      {"choices", std::to_string(choices)},
      {"multi_questions", multi.text},
      {"imagearea_count", value("get_imagearea_count")},
      {"editor_dpi_x", value("get_editor_dpi_x")},
      {"editor_dpi_y", value("get_editor_dpi_y")},
      {"center3_x", value("get_center3_x")},
      {"center3_y", value("get_center3_y")},
      {"nomarkmin_1000", value("get_nomarkmin_1000")},
      {"nomarkmin_dots", value("get_nomarkmin_dots")},
      {"markcolormin", value("get_markcolormin")},
      {"zero_mark_color_min", value("get_zero_mark_color_min")},
      {"kinds", kinds.text},
  };
}

// Every set action is sent again before each image, in command-line order, because one engine
// instance reads all the images.
Report readImage(ITavrin& engine, const std::string& image, const Arguments& args) {
  for (const auto& [action, argument] : args.setActions) {
    if (takesText(action)) {
      callOption(engine, action.c_str(), 0, argument);
    } else {
      callOption(engine, action.c_str(), *parseLong(argument));
    }
  }
  LONG status = 0;
  engine.put_ImageFilename(Bstr(image).get(), &status);
  // Run receives the same status variable, and the report shows whatever it holds after Run.
  engine.Run(&status);
  Report report = {{"image", image}, {"status", std::to_string(status)}};
  // For any status other than kRunOk, the report holds only the image and the status.
  if (status != omr::engine::kRunOk) return report;

  Bstr result;
  Bstr reliability;
  LONG ignored = 0;
  engine.get_Result(result.out(), reliability.out(), &ignored);
  auto value = [&](const char* action) { return std::to_string(callOption(engine, action).retValue); };
  // Fetched once, because its retValue also bounds the per-question loop below.
  const OptionReply multi = callOption(engine, "get_multi_questions");
  report.insert(report.end(),
                {{"result", result.utf8()},
                 {"reliability", reliability.utf8()},
                 {"marked_counts", callOption(engine, "get_marked_counts").text},
                 {"kinds", callOption(engine, "get_markkinds").text},
                 {"rotated", value("chk_rotate")},
                 {"diffzero_x", value("get_diffzero_x")},
                 {"diffzero_y", value("get_diffzero_y")},
                 {"skew", value("get_skew_size")},
                 {"multi_questions", multi.text}});
  // Adds one line per multi question, multi_dots_0 upward; a retValue of 0 or -1 adds none.
  for (LONG k = 0; k < multi.retValue; ++k) {
    report.emplace_back("multi_dots_" + std::to_string(k),
                        callOption(engine, "get_multi_dots_per_question", k).text);
  }
  // The density queries pass the image path as their text argument.
  report.emplace_back("dpi_x", std::to_string(callOption(engine, "get_dpi_x", 0, image).retValue));
  report.emplace_back("dpi_y", std::to_string(callOption(engine, "get_dpi_y", 0, image).retValue));
  return report;
}

constexpr const char* kUsage =
    "usage: tavrin-read --help | --version\n"
    "       tavrin-read --layout-info LAYOUT\n"
    "       tavrin-read [--json] [--nomarkmin-1000 N] [--nomarkmin-dots N]\n"
    "                   [--markcolormin N] [--multi-marked-multiply-1000 N]\n"
    "                   [--zero-mark-color-min N] [--debug FILE] [--cutouts BASE]\n"
    "                   [--scale-percent N] [--sharpen N] LAYOUT IMAGE...\n";

}  // namespace

// Exits with 0 after help, version or a finished run, 2 for a bad command line and 1 when the
// engine cannot be created.
int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  // The comma operator prints first and then returns 0.
  if (first == "--help" || first == "-h") return std::fputs(kUsage, stdout), 0;
  if (first == "--version") return std::printf("tavrin-read %s\n", omr::kVersion), 0;
  const auto args = parseArguments(argc, argv);
  if (!args) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  ComPtr<ITavrin> engine;
  const auto hr = omr::com::createInstanceByProgId(omr::engine::kTavrinProgId,
                                                   omr::engine::IID_ITavrin, engine.outVoid());
  if (!omr::com::succeeded(hr)) {
    std::fprintf(stderr, "tavrin-read: cannot create %s: %s\n", omr::engine::kTavrinProgId,
                 omr::com::lastActivationError().c_str());
    return 1;
  }
  // The layout is loaded once, before the layout report or the first image.
  loadLayout(*engine, args->files.front());
  if (args->layoutInfo) {
    printReport(layoutInfo(*engine, args->files.front()), args->json);
    return 0;
  }
  // files[0] is the layout, so the images start at index 1.
  for (std::size_t i = 1; i < args->files.size(); ++i) {
    // Plain reports are separated by a blank line; JSON mode prints one object per line with no
    // separator.
    if (i > 1 && !args->json) std::printf("\n");
    printReport(readImage(*engine, args->files[i], *args), args->json);
  }
  return 0;
}
