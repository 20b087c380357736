#pragma once
// capturex --screenshots: pictures of the window after one page from SANE's "test" device.

#include <QString>
#include <filesystem>

namespace omr::capture::app {

// 0 when both pictures were saved into `folder`.
int saveScreenshots(const QString& folder, const std::filesystem::path& sourceManager);

}  // namespace omr::capture::app
