// temp_dir.cpp: scratch folders that remove themselves.
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace zindrel::testing {

TempDir::TempDir()
    : path_((std::filesystem::temp_directory_path() / "zindrel-test-XXXXXX")
                .string()) {
  if (mkdtemp(path_.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
}

TempDir::TempDir(TempDir&& other) noexcept
    : path_(std::exchange(other.path_, std::string())) {}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zindrel::testing
