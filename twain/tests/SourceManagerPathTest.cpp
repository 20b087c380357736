// Finding the manager library the way a program does, and talking to it through its export.

#include <gtest/gtest.h>
#include <dlfcn.h>

#include <fstream>

#include "TwainTestSupport.h"
#include "omr/testing/TempDir.h"
#include "omr/twain/SourceManagerPath.h"

namespace omr::twain {
namespace {

using testing::ScopedEnv;

// Only the files created here exist. With nothing present no path is found; a file in lib is
// found; once lib/omr holds one too, lib/omr wins.
TEST(SourceManagerPathTest, InstalledFolderFirstThenTheBuildTree) {
  omr::testing::TempDir dir;
  const auto executable = dir / "bin" / "capturex";
  EXPECT_FALSE(findSourceManagerFor(executable, "libx.so"));

  std::filesystem::create_directories(dir / "lib" / "omr");
  // An empty file is enough, since only its presence is looked for.
  std::ofstream(dir / "lib" / "libx.so");
  EXPECT_EQ(findSourceManagerFor(executable, "libx.so").value(), dir / "lib" / "libx.so");
  std::ofstream(dir / "lib" / "omr" / "libx.so");
  EXPECT_EQ(findSourceManagerFor(executable, "libx.so").value(), dir / "lib" / "omr" / "libx.so");
}

TEST(SourceManagerPathTest, TheBuiltLibraryAnswersThroughItsExport) {
  // The environment is set before the library is loaded, so its manager sees only SANE's test
  // backend, no feeder folder and a registry in the temporary folder.
  omr::testing::TempDir dir;
  testing::useSaneTestBackendOnly();
  ScopedEnv noFolder("OMR_TWAIN_FOLDER", "");
  ScopedEnv registry("OMR_REGISTRY_FILE", (dir / "registry").string());

  const auto path = findSourceManager(kSourceManagerLibrary);
  ASSERT_TRUE(path) << path.error().message;
  void* library = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto entry = reinterpret_cast<DSMENTRYPROC>(dlsym(library, kSourceManagerEntryName));
  ASSERT_NE(entry, nullptr);

  TW_IDENTITY application{};
  TW_HWND window = 0;
  EXPECT_EQ(entry(&application, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &window), TWRC_SUCCESS);
  // Opening the manager gives the application a non-zero Id.
  EXPECT_NE(application.Id, 0u);
  TW_IDENTITY source{};
  std::string("no such scanner").copy(source.ProductName, 33);
  // An unknown source name fails, and the manager's status then gives the reason as TWCC_NODS.
  EXPECT_EQ(entry(&application, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source), TWRC_FAILURE);
  TW_STATUS status{};
  EXPECT_EQ(entry(&application, nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_SUCCESS);
  EXPECT_EQ(status.ConditionCode, TWCC_NODS);
  EXPECT_EQ(entry(&application, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &window), TWRC_SUCCESS);
  dlclose(library);
}

}  // namespace
}  // namespace omr::twain
