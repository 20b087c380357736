/*
 * Tests the format-independent decoding entry points. Each writer in kWriters saves a file under
 * another format's extension, so decoding has to go by content. Empty, short, unknown and
 * cut-short data must be refused. Missing files, empty files, directories and FIFOs must fail
 * without blocking, in readJfifDensity as well as in decodeImageFile.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestImages.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Encode.h"
#include "omr/imaging/JfifDensity.h"

namespace omr::imaging {
namespace {

using test::Bytes;

// One entry per encoder, carrying the file name and the tolerance its round trip is checked with.
struct Writer {
  const char* format;
  std::function<platform::Status(const std::filesystem::path&, const RgbView&)> write;
  // Each name carries the extension of a different format from the one written.
  const char* misleadingName;
  int tolerance;  // largest sample difference after the round trip
};

// Only JPEG is lossy; quality 95 is allowed up to 12 per sample, and the others must match
// exactly.
const Writer kWriters[] = {
    {"png", [](const auto& p, const auto& v) { return writePng(p, v); }, "scan.jpg", 0},
    {"bmp", [](const auto& p, const auto& v) { return writeBmp(p, v); }, "scan.png", 0},
    {"gif", [](const auto& p, const auto& v) { return writeGif(p, v); }, "scan.bmp", 0},
    {"jpeg", [](const auto& p, const auto& v) { return writeJpeg(p, v, 95); }, "scan.gif", 12},
};

TEST(DecodeImage, ChoosesTheDecoderByContentNotByName) {
  test::ScratchDir dir;
  const RgbImage original = test::greyImage(24, 16);  // grey so that GIF is lossless
  for (const Writer& writer : kWriters) {
    const auto path = dir / writer.misleadingName;
    ASSERT_TRUE(writer.write(path, original.view()).ok()) << writer.format;
    auto decoded = decodeImageFile(path);
    ASSERT_TRUE(decoded.ok()) << writer.format << ": " << decoded.error().message;
    ASSERT_EQ(decoded->width(), 24) << writer.format;
    EXPECT_LE(test::maxDifference(*decoded, original), writer.tolerance) << writer.format;
  }
}

// JPEG needs three signature bytes, so FF D8 alone is Unknown, while "BM" alone counts as BMP.
TEST(DecodeImage, DetectsFormatsBySignature) {
  EXPECT_EQ(detectImageFormat(Bytes{0xFF, 0xD8, 0xFF, 0xE0}), ImageFormat::Jpeg);
  EXPECT_EQ(detectImageFormat(Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}),
            ImageFormat::Png);
  EXPECT_EQ(detectImageFormat(Bytes{'G', 'I', 'F', '8', '7', 'a'}), ImageFormat::Gif);
  EXPECT_EQ(detectImageFormat(Bytes{'B', 'M'}), ImageFormat::Bmp);
  EXPECT_EQ(detectImageFormat(Bytes{0xFF, 0xD8}), ImageFormat::Unknown);
  EXPECT_EQ(detectImageFormat(Bytes{'%', 'P', 'D', 'F'}), ImageFormat::Unknown);
}

// Apart from the empty and text cases, each input starts with a valid signature and stops before a
// complete header.
TEST(DecodeImage, RefusesEmptyShortAndUnknownData) {
  const std::vector<Bytes> cases{
      {},
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'},
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0},
      {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
      {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0},
      {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
  };
  for (const Bytes& bytes : cases) {
    EXPECT_FALSE(decodeImage(bytes).ok()) << bytes.size() << " bytes";
  }
}

TEST(DecodeImage, RefusesEveryFormatCutShort) {
  test::ScratchDir dir;
  const RgbImage original = test::gradientImage(64, 64);
  for (const Writer& writer : kWriters) {
    const auto path = dir / (std::string("full.") + writer.format);
    ASSERT_TRUE(writer.write(path, original.view()).ok());
    const Bytes full = test::readBytes(path);
    // Cuts at 1 and 10 bytes and at a quarter, a half and three quarters of the file.
    for (std::size_t cut :
         {std::size_t{1}, std::size_t{10}, full.size() / 4, full.size() / 2, full.size() * 3 / 4}) {
      EXPECT_FALSE(decodeImage(std::span(full).first(cut)).ok())
          << writer.format << " cut at " << cut;
    }
  }
}

// Covers a missing file, a directory and an empty file.
TEST(DecodeImageFile, ReportsUnreadablePaths) {
  test::ScratchDir dir;
  EXPECT_FALSE(decodeImageFile(dir / "absent.jpg").ok());
  EXPECT_FALSE(decodeImageFile(dir.path()).ok());
  test::writeBytes(dir / "empty.bmp", Bytes{});
  EXPECT_FALSE(decodeImageFile(dir / "empty.bmp").ok());
}

// Opening a pipe for reading waits for a writer; a pipe named like a scan must be refused at
// once by the decoder and by the density probe alike.
TEST(DecodeImageFile, RefusesPipesAndFoldersNamedLikeImagesWithoutWaiting) {
  test::ScratchDir dir;
  // The FIFO has no writer, so a decoder that opened it for reading would block.
  ASSERT_EQ(::mkfifo((dir / "b.jpg").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.jpg");
  for (const char* name : {"b.jpg", "folder.jpg"}) {
    EXPECT_FALSE(decodeImageFile(dir / name).ok()) << name;
    EXPECT_FALSE(readJfifDensity(dir / name).found) << name;
  }
}

}  // namespace
}  // namespace omr::imaging
