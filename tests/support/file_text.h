// Reading and writing an open File whole, for the file-system tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"

namespace loftwick::testing_files {

// Every byte of the file, read from its start; a failed seek or read fails the test.
inline std::string ReadAll(File& file) {
  std::string bytes;
  EXPECT_TRUE(file.Seek(0).ok());
  char buffer[4096];
  size_t got = 0;
  do {
    got = 0;
    EXPECT_TRUE(file.Read(buffer, sizeof buffer, &got).ok());
    bytes.append(buffer, got);
  } while (got == sizeof buffer);
  return bytes;
}

// Writes `text` at the file's position; a short write is error 101.
inline IoStatus WriteText(File& file, const std::string& text) {
  size_t written = 0;
  return file.Write(text.data(), text.size(), &written);
}

}  // namespace loftwick::testing_files
