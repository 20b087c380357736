// The one rule by which the programs find their own files, and the class lookup through the
// user's store and then the system-wide one.

#include <gtest/gtest.h>

#include <cstdlib>

#include "omr/platform/Com.h"
#include "omr/platform/DataFolder.h"
#include "omr/platform/Registry.h"
#include "omr/testing/TempDir.h"

namespace omr::platform {
namespace {

namespace fs = std::filesystem;
using omr::testing::TempDir;

TEST(DataFolder, IsShareOmrBesideTheProgramsFolder) {
  EXPECT_EQ(dataFolderOf("/usr/bin/omrex"), fs::path("/usr/share/omr"));
  EXPECT_EQ(dataFolderOf("/opt/school/omr/bin/omrex-cli"), fs::path("/opt/school/omr/share/omr"));
  EXPECT_EQ(dataFolderOf("/work/src/build/bin/tavrin-read"), fs::path("/work/src/build/share/omr"));
  // The test itself runs from the build tree, whose data folder CMake fills.
  EXPECT_TRUE(fs::is_regular_file(programDataFolder() / "samples" / "50問10択.ini"));
}

class TwoStores : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("OMR_REGISTRY_FILE", (m_dir / "user" / "registry").c_str(), 1);
    setenv("OMR_SYSTEM_REGISTRY_FILE", (m_dir / "system" / "registry").c_str(), 1);
  }
  void TearDown() override { unsetenv("OMR_SYSTEM_REGISTRY_FILE"); }
  static void registerIn(const fs::path& store, const std::string& clsid, const std::string& library) {
    RegistryStore registry(store);
    ASSERT_TRUE(registry.write(Hive::ClassesRoot, "Omr.Probe\\CLSID", "", clsid));
    ASSERT_TRUE(registry.write(Hive::ClassesRoot, "CLSID\\" + clsid + "\\InprocServer32", "", library));
  }

  TempDir m_dir;
};

TEST_F(TwoStores, TheSystemStoreServesWhatTheUserHasNotRegistered) {
  const std::string clsid = "{11111111-2222-3333-4444-555555555555}";
  registerIn(m_dir / "system" / "registry", clsid, "../../lib/omr/libprobe.so");
  com::GUID found{};
  ASSERT_EQ(com::CLSIDFromProgID("Omr.Probe", &found), com::S_OK);
  EXPECT_EQ(com::formatGuid(found), clsid);
  // A relative library path is relative to the system store's folder.
  void* object = nullptr;
  EXPECT_EQ(com::CoCreateInstance(found, com::IID_IUnknown, &object), com::CO_E_DLLNOTFOUND);
  EXPECT_NE(com::lastActivationError().find((m_dir.path().parent_path() / "lib/omr/libprobe.so").string()),
            std::string::npos)
      << com::lastActivationError();
}

TEST_F(TwoStores, TheUsersOwnRegistrationWins) {
  const std::string clsid = "{11111111-2222-3333-4444-555555555555}";
  registerIn(m_dir / "system" / "registry", clsid, "../../lib/omr/libprobe.so");
  registerIn(m_dir / "user" / "registry", clsid, "/home/teacher/libprobe.so");
  void* object = nullptr;
  EXPECT_EQ(com::CoCreateInstance(*com::parseGuid(clsid), com::IID_IUnknown, &object), com::CO_E_DLLNOTFOUND);
  EXPECT_NE(com::lastActivationError().find("/home/teacher/libprobe.so"), std::string::npos);
}

}  // namespace
}  // namespace omr::platform
