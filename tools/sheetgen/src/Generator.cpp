/*
 * Ties design, answers, rendering, scanning and file output together. generateSheet designs the
 * sheet and draws the random answers, and the --answer texts then override them. Unless
 * layout-only, it renders the page and simulates the scan, with the same seed throughout.
 * writeSheetFiles writes the layout, then the image, then the expected answers, returning at the
 * first failure.
 */
#include "omr/sheetgen/Generator.h"

#include <charconv>
#include <fstream>

namespace omr::sheetgen {
namespace {

// Applies the hand-given answers "Q=spec" over the drawn ones.
platform::Status applyAnswerTexts(const GeneratorOptions& options, const SheetDesign& design,
                                  std::vector<AnswerSpec>& answers) {
  // Texts are applied in order, so a later answer for the same question replaces an earlier one.
  for (const std::string& text : options.answers) {
    const std::size_t equals = text.find('=');
    int question = 0;
    // The question number is read from the text before "=", with min guarding the no-"=" case. The
    // ptr check rejects "3x=1". E.g. "12=3:faint" gives question 12 and the spec "3:faint".
    const auto [ptr, error] =
        std::from_chars(text.data(), text.data() + std::min(equals, text.size()), question);
    if (equals == std::string::npos || error != std::errc() || ptr != text.data() + equals ||
        question < 1 || question > design.options.questions) {
      return platform::Error{"an answer reads QUESTION=CHOICE[:STYLE][,...]: \"" + text + "\""};
    }
    auto spec = parseAnswerSpec(std::string_view(text).substr(equals + 1),
                                design.choiceCount(question - 1));
    if (!spec) return spec.error();
    // randomAnswers made one entry per question, and the range check above keeps question - 1 a
    // valid index.
    answers[static_cast<std::size_t>(question - 1)] = std::move(spec).value();
  }
  return platform::success();
}

platform::Status writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing before the check lets a failed final flush count as a write error.
  out.close();
  if (!out) return platform::Error{"cannot write " + path.string()};
  return platform::success();
}

}  // namespace

platform::Result<GeneratedSheet> generateSheet(const GeneratorOptions& options) {
  auto design = designSheet(options.sheet);
  if (!design) return design.error();
  GeneratedSheet sheet{std::move(design).value(), {}, {}};
  sheet.answers = randomAnswers(sheet.design, options.mix, options.seed);
  if (auto applied = applyAnswerTexts(options, sheet.design, sheet.answers); !applied) {
    return applied.error();
  }
  // Layout-only skips rendering and scanning, so sheet.scan keeps its default.
  if (options.layoutOnly) return sheet;
  const imaging::RgbImage page =
      renderSheet(sheet.design, sheet.answers, RenderOptions{options.ink, options.seed});
  sheet.scan = scanPage(page, options.scan, options.seed);
  return sheet;
}

const char* fileExtension(ImageFileFormat format) {
  switch (format) {
    case ImageFileFormat::Bmp:
      return ".bmp";
    case ImageFileFormat::Png:
      return ".png";
    case ImageFileFormat::Gif:
      return ".gif";
    case ImageFileFormat::Jpeg:
      break;
  }
  return ".jpg";
}

platform::Result<imaging::EncodedImage> encodeScan(const imaging::RgbImage& scan,
                                                   ImageFileFormat format, int quality, int dpi) {
  switch (format) {
    case ImageFileFormat::Bmp:
      // The dpi goes in as both horizontal and vertical resolution; GIF gets none, and quality
      // affects only JPEG.
      return imaging::encodeBmp(scan.view(), dpi, dpi);
    case ImageFileFormat::Png:
      return imaging::encodePng(scan.view(), dpi, dpi);
    case ImageFileFormat::Gif:
      return imaging::encodeGif(scan.view());
    case ImageFileFormat::Jpeg:
      break;
  }
  return imaging::encodeJpeg(scan.view(), quality, dpi, dpi);
}

platform::Result<WrittenFiles> writeSheetFiles(const GeneratorOptions& options) {
  auto sheet = generateSheet(options);
  if (!sheet) return sheet.error();
  std::error_code ignored;
  // Errors here are ignored; an unusable folder shows up as a failed write below.
  std::filesystem::create_directories(options.outDir, ignored);

  WrittenFiles files;
  files.layout = options.outDir / (options.name + ".ini");
  // The layout is written first, and it is the only file when layout-only is set.
  if (auto saved = sheet->design.layout.save(files.layout); !saved) {
    return platform::Error{"cannot write the layout " + files.layout.string()};
  }
  if (options.layoutOnly) return files;

  files.image = options.outDir / (options.name + fileExtension(options.format));
  auto encoded = encodeScan(sheet->scan, options.format, options.quality, options.sheet.dpi);
  if (!encoded) return encoded.error();
  // The encoded bytes are copied into a string for writeText, whose binary stream writes them
  // unchanged.
  if (auto written = writeText(files.image, std::string(encoded->begin(), encoded->end()));
      !written) {
    return written.error();
  }
  files.expected = options.outDir / (options.name + ".expected");
  if (auto written = writeText(files.expected, expectedText(sheet->design, sheet->answers));
      !written) {
    return written.error();
  }
  return files;
}

}  // namespace omr::sheetgen
