#include "omr/reader/InputPreparation.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "FolderListing.h"
#include "omr/reader/ImageList.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

// Once the converted file exists beside its source, the source goes.
void removeWhenReplaced(const fs::path& source, const fs::path& target) {
  std::error_code error;
  if (source == target || !fs::exists(source, error) || !fs::exists(target, error)) return;
  fs::remove(source, error);
}

bool hasExtension(const fs::path& file, std::string_view extension) {
  return asciiLower(file.extension().string()) == extension;
}

// A hidden folder of our own inside the output folder, removed with whatever is left in it.
// Inside it the extractor's pages cannot mix with the user's files, and they reach the output
// folder by a rename on the same file system.
class PrivateFolder {
 public:
  explicit PrivateFolder(const fs::path& parent) {
    std::string pattern = (parent / ".omr-pdf-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~PrivateFolder() {
    std::error_code error;
    if (!m_path.empty()) fs::remove_all(m_path, error);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const fs::path& path() const { return m_path; }  // empty when it could not be made

 private:
  fs::path m_path;
};

// One PDF's pages: extracted into a private folder, raw pages converted to JPEG and turned there,
// then moved into the output folder. Only these pages are converted, moved and listed; nothing
// else in the output folder is touched.
class PdfConversion {
 public:
  PdfConversion(PreparationContext& context, const fs::path& outputFolder)
      : m_c(context), m_folder(outputFolder) {}

  bool convert(const fs::path& pdf) {
    const PrivateFolder work(m_folder);
    if (work.path().empty()) return false;
    const bool converted = extract(pdf, work.path()) && convertRaw(work.path()) &&
                           turnJpegs(work.path());
    // What was made stays, as it did when a tool stopped the work; only a finished PDF is listed.
    const std::vector<fs::path> moved = moveInto(work.path());
    if (converted) appendToImageList(m_c.settings, listed(moved));
    return converted;
  }

 private:
  bool extract(const fs::path& pdf, const fs::path& work) {
    return m_c.tools.extractPdfImages(pdf, work / pdf.stem());
  }

  bool convertRaw(const fs::path& work) {
    for (const std::string_view raw : {std::string_view(".pbm"), std::string_view(".ppm")}) {
      for (const fs::path& file : filesDirectlyIn(work)) {
        if (!hasExtension(file, raw)) continue;
        const fs::path jpeg = work / (file.stem().string() + ".jpg");
        if (!m_c.tools.changeFormat(file, jpeg)) return false;
        removeWhenReplaced(file, jpeg);
      }
    }
    return true;
  }

  bool turnJpegs(const fs::path& work) {
    const std::string angle = m_c.settings.text(setting::kComboRotateAngle);
    if (angle == kNoRotation) return true;
    for (const fs::path& file : filesDirectlyIn(work)) {
      if (!hasExtension(file, ".jpg")) continue;
      const fs::path turned = work / (file.stem().string() + ".jpeg");
      if (!m_c.tools.changeFormatRotated(angle, file, turned)) return false;
      removeWhenReplaced(file, turned);
    }
    return true;
  }

  // Every page in the work folder, under its own name in the output folder, in name order.
  std::vector<fs::path> moveInto(const fs::path& work) {
    std::vector<fs::path> moved;
    for (const fs::path& file : filesDirectlyIn(work)) {
      const fs::path target = m_folder / file.filename();
      std::error_code error;
      fs::rename(file, target, error);
      if (!error) moved.push_back(target);
    }
    return moved;
  }

  // The JPEG pages, or their turned ".jpeg" copies when a rotation is set.
  std::vector<std::string> listed(const std::vector<fs::path>& pages) const {
    const bool turned = m_c.settings.text(setting::kComboRotateAngle) != kNoRotation;
    std::vector<std::string> images;
    for (const fs::path& page : pages) {
      if (hasExtension(page, turned ? ".jpeg" : ".jpg")) images.push_back(page.string());
    }
    return images;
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
