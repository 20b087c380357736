#pragma once
// The converter reads "%d", "*", "?", "[...]" and "{...}" in a path as patterns, in folder names
// too, and then opens or writes other files than the ones named. Paths holding any of them are
// stood in for by plain names in a private temporary folder: the source by a symbolic link to it,
// the target by a file that is moved into place once the converter is done.

#include <filesystem>

namespace omr::reader {

class PlainPaths {
 public:
  PlainPaths(const std::filesystem::path& source, const std::filesystem::path& target);
  ~PlainPaths();
  PlainPaths(const PlainPaths&) = delete;
  PlainPaths& operator=(const PlainPaths&) = delete;

  // What the converter is given.
  const std::filesystem::path& source() const { return m_source; }
  const std::filesystem::path& target() const { return m_target; }

  // Moves what the converter wrote to the real target, replacing a file there.
  void deliver();

 private:
  std::filesystem::path m_realTarget;
  std::filesystem::path m_source;
  std::filesystem::path m_target;
  std::filesystem::path m_folder;  // empty when nothing was stood in for
};

}  // namespace omr::reader
