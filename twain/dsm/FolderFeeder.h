#pragma once
// A source whose sheets are the image files of a folder, in name order: for tests, and for
// scanners that drop their files on a share. Files whose names do not end in an image extension
// (.jpg, .jpeg, .png, .bmp, .gif, .tif, .tiff) are not sheets and are passed over; a sheet that
// cannot be decoded is a failed page, so the program learns of it as of a misfeed.
//
// With a feeder, a batch is every sheet of the folder (the folder is left as it is); without one,
// or with the feeder switched off, a batch is the first sheet (the one on the glass). A folder
// without sheets cannot start a batch. A page's resolution is the one its file declares.

#include <atomic>
#include <filesystem>
#include <vector>

#include "DataSource.h"

namespace omr::twain {

class FolderFeeder : public DataSource {
 public:
  FolderFeeder(std::filesystem::path folder, bool hasFeeder);

  platform::Status open() override;
  void close() override {}
  SourceAbilities abilities() const override;
  platform::Status startBatch(const ScanSettings& settings) override;
  PageOutcome nextPage() override;
  void cancel() override { m_cancelled = true; }

  // The sheets of `folder` in name order.
  static std::vector<std::filesystem::path> sheetsOf(const std::filesystem::path& folder);

 private:
  std::filesystem::path m_folder;
  bool m_hasFeeder;
  std::vector<std::filesystem::path> m_batch;
  std::size_t m_next = 0;
  std::atomic<bool> m_cancelled{false};
};

}  // namespace omr::twain
