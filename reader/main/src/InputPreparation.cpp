#include "omr/reader/InputPreparation.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "FolderListing.h"
#include "omr/reader/ImageList.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

// The file name holds `marker` in lower case and `stem` + "-" as written.
bool belongsTo(const fs::path& file, std::string_view marker, const std::string& stemDash) {
  const std::string name = file.filename().string();
  return asciiLower(name).find(marker) != std::string::npos &&
         name.find(stemDash) != std::string::npos;
}

// Once the converted file exists beside its source, the source goes. A target that is the
// source itself ("x.pbm.jpg" stays "x.pbm.jpg") is never removed.
void removeWhenReplaced(const fs::path& source, const fs::path& target) {
  std::error_code error;
  if (source == target || !fs::exists(source, error) || !fs::exists(target, error)) return;
  fs::remove(source, error);
}

class PdfConversion {
 public:
  PdfConversion(PreparationContext& context, const fs::path& outputFolder)
      : m_c(context), m_folder(outputFolder) {}

  bool convert(const fs::path& pdf) {
    const std::string stem = pdf.stem().string();
    const std::string stemDash = stem + "-";
    if (!m_c.tools.extractPdfImages(pdf, m_folder / stem)) return false;
    for (const std::string_view raw : {std::string_view(".pbm"), std::string_view(".ppm")}) {
      if (!convertRaw(raw, stemDash)) return false;
    }
    return listJpegs(stemDash);
  }

 private:
  bool convertRaw(std::string_view marker, const std::string& stemDash) {
    for (const fs::path& file : filesDirectlyIn(m_folder)) {
      if (!belongsTo(file, marker, stemDash)) continue;
      const fs::path jpeg = m_folder / (file.stem().string() + ".jpg");
      if (!m_c.tools.changeFormat(file, jpeg)) return false;
      removeWhenReplaced(file, jpeg);
    }
    return true;
  }

  bool listJpegs(const std::string& stemDash) {
    const std::string angle = m_c.settings.text(setting::kComboRotateAngle);
    for (const fs::path& file : filesDirectlyIn(m_folder)) {
      if (!belongsTo(file, ".jpg", stemDash)) continue;
      if (angle == kNoRotation) {
        appendToImageList(m_c.settings, {file.string()});
        continue;
      }
      const fs::path turned = m_folder / (file.stem().string() + ".jpeg");
      if (!m_c.tools.changeFormatRotated(angle, file, turned)) return false;
      removeWhenReplaced(file, turned);
      appendToImageList(m_c.settings, {turned.string()});
    }
    return true;
  }

  PreparationContext& m_c;
  fs::path m_folder;
};

constexpr std::array<std::string_view, 5> kListedRotationExtensions = {"bmp", "gif", "png", "jpeg",
                                                                       "jpg"};

bool isListedRotationResult(const fs::path& file) {
  const std::string extension = file.extension().string();
  if (extension.empty()) return false;
  const std::string_view bare = std::string_view(extension).substr(1);
  const bool listedExtension =
      std::find(kListedRotationExtensions.begin(), kListedRotationExtensions.end(), bare) !=
      kListedRotationExtensions.end();
  return listedExtension && file.stem().string().find("-R") != std::string::npos;
}

}  // namespace

bool convertPdfFiles(PreparationContext& context, const std::vector<std::string>& pdfFiles,
                     const std::string& outputFolder) {
  PdfConversion conversion(context, outputFolder);
  const bool converted = std::all_of(pdfFiles.begin(), pdfFiles.end(), [&](const std::string& pdf) {
    return conversion.convert(pdf);
  });
  context.prompts.setStatus(StatusLine::Main,
                            converted ? kConvertedStatus : kConversionFailedStatus);
  return converted;
}

bool rotateImages(PreparationContext& context, const std::vector<std::string>& imageFiles,
                  const std::string& outputFolder) {
  const fs::path folder = outputFolder;
  const std::string angle = context.settings.text(setting::kComboImageRotate);
  for (const std::string& image : imageFiles) {
    const fs::path source = image;
    const fs::path turned = folder / (source.stem().string() + "-R" + source.extension().string());
    if (!context.tools.rotateJpeg(angle, source, turned)) {
      context.prompts.setStatus(StatusLine::Main, kRotationFailedStatus);
      return false;
    }
  }
  std::vector<std::string> results;
  for (const fs::path& file : filesDirectlyIn(folder)) {
    if (isListedRotationResult(file)) results.push_back(file.string());
  }
  appendToImageList(context.settings, results);
  context.prompts.setStatus(StatusLine::Main, kRotatedStatus);
  return true;
}

}  // namespace omr::reader
