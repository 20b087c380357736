/*
 * Creates a uniquely named folder under the system temporary directory and removes it with its
 * contents when the object is destroyed; copying is deleted so no second object removes the same
 * folder. Helpers build paths inside it and write or read whole files as raw bytes.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace omr::testing {

class TempDir {
 public:
  TempDir() {
    std::random_device random;
    // Two random draws are joined into the name, making a clash between concurrent tests unlikely.
    m_path = std::filesystem::temp_directory_path() /
             ("omr-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(m_path);
  }
  ~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
  const std::filesystem::path& path() const { return m_path; }

  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    const auto file = m_path / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  static std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace omr::testing
