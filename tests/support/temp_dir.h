// temp_dir.h: a scratch folder for one test.
#pragma once

#include <string>

namespace zindrel::testing {

// A new empty folder under the system's temporary folder. It is removed, with
// all it holds, when the TempDir goes, so a test leaves nothing behind even
// when a failed assertion ends it early. Throws std::runtime_error when the
// folder cannot be made.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  TempDir& operator=(TempDir&&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;  // empty once moved from
};

}  // namespace zindrel::testing
