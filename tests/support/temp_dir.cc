/*
 * Makes a uniquely named directory, resolves the relative names of its helpers beneath it, and
 * removes the whole tree on destruction. Trouble in making the directory or in reading a file is
 * reported as a test failure, not thrown, so the test runs on. An empty path_ marks a directory
 * that was never made.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace loftwick {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / "loftwick-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a zero
  // byte.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    ADD_FAILURE() << "TempDir: cannot make a directory from " << pattern;
    return;
  }
  path_ = name.data();
}

TempDir::~TempDir() {
  // Nothing was made, so there is nothing to remove.
  if (path_.empty()) return;
  std::error_code error;
  // A test may have taken away write or search rights: give them back first, or the
  // removal stops at the first such directory.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  for (auto it = fs::recursive_directory_iterator(path_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // Rights are given before the increment steps into the directory. Links are passed over
    // because is_directory and permissions follow them, and would change a directory outside the
    // tree.
    if (it->is_directory(error) && !it->is_symlink(error)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
  fs::remove_all(path_, error);
}

std::string TempDir::Path(const std::string& relative) const {
  return path_ + "/" + relative;
}

void TempDir::WriteFile(const std::string& relative, const std::string& bytes) const {
  fs::path file = Path(relative);
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "TempDir: cannot write " << file;
}

std::string TempDir::ReadFile(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "TempDir: cannot read " << Path(relative);
    return "";
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void TempDir::MakeDirectory(const std::string& relative) const {
  std::error_code error;
  fs::create_directories(Path(relative), error);
  if (error) ADD_FAILURE() << "TempDir: cannot make " << Path(relative) << ": " << error.message();
}

bool TempDir::Exists(const std::string& relative) const {
  std::error_code error;
  // Looks at the link itself, so a link whose target is gone still counts as existing.
  return fs::exists(fs::symlink_status(Path(relative), error));
}

}  // namespace loftwick
