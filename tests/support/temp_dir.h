// A fresh directory for a test on the real file system, removed with everything in it
// (read-only files and directories included) when the test is done.
#pragma once

#include <string>

namespace loftwick {

class TempDir {
 public:
  TempDir();  // fails the test when no directory can be made
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory, without a trailing "/".
  const std::string& path() const { return path_; }
  // path() + "/" + relative.
  std::string Path(const std::string& relative) const;

  // Writes a file, making the directories on its way.
  void WriteFile(const std::string& relative, const std::string& bytes) const;
  // The bytes of a file; a missing file fails the test and gives "".
  std::string ReadFile(const std::string& relative) const;
  void MakeDirectory(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::string path_;
};

}  // namespace loftwick
