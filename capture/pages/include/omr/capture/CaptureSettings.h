#pragma once
// The capture dialog's settings and where they are kept: string values under
// HKEY_CURRENT_USER "SOFTWARE\VELMAR\scanner\param", read at start-up (a missing or unreadable
// value takes its default) and written when the window closes.

#include <array>
#include <filesystem>
#include <string>

#include "omr/capture/PageSaver.h"
#include "omr/platform/Registry.h"

namespace omr::capture {

inline constexpr const char* kSettingsKey = "SOFTWARE\\VELMAR\\scanner\\param";
inline constexpr const char* kDefaultFolderName = "Scanner";

inline constexpr std::uint32_t kMaxCounter = 9999999;
inline constexpr int kMinDigits = 1;
inline constexpr int kMaxDigits = 32;
inline constexpr int kMaxJpegQuality = 100;

struct PreviewRect {
  int left = 0;
  int top = 0;
  int right = 400;
  int bottom = 620;
  bool operator==(const PreviewRect&) const = default;
};

struct CaptureSettings {
  PageOptions page;  // folder, counter, step, digits, prefix, format, quality, size, retouch
  bool clipboard = false;
  bool preview = false;
  PreviewRect previewRect;

  // The defaults, with the output folder <documents>/Scanner.
  static CaptureSettings defaults(const std::filesystem::path& documentsFolder);
};

// The "ﾘｾｯﾄ" button beside the format: counter 1, step 1, digits 4, no prefix, JPEG,
// quality 75, counter on.
void resetNaming(CaptureSettings& settings);
// The "ﾘｾｯﾄ" button beside the retouch list: every effect off at 127, the original size.
void resetRetouch(CaptureSettings& settings);

// Reads every value; `folderWasStored` tells whether the output folder came from the store
// (when not, the caller creates the default folder).
CaptureSettings loadCaptureSettings(const platform::RegistryStore& store,
                                    const std::filesystem::path& documentsFolder,
                                    bool* folderWasStored = nullptr);
platform::Status saveCaptureSettings(platform::RegistryStore& store,
                                     const CaptureSettings& settings);

}  // namespace omr::capture
