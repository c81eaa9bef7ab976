// The installed game: cmake --install into a prefix, then the launcher.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/packs.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace zindrel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The Exec= value of a desktop entry, or "" if it has none.
std::string exec_of(const fs::path& entry) {
  std::ifstream in(entry);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("Exec=")) return line.substr(5);
  }
  return "";
}

TEST(Install, TheLauncherStartsTheGameInItsDataFolderFromAMovedPrefix) {
  const TempDir scratch;
  const fs::path top = scratch.path();
  const std::string command = std::string("\"") + ZINDREL_CMAKE +
                              "\" --install \"" + ZINDREL_BUILD +
                              "\" --prefix \"" + (top / "a").string() +
                              "\" >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  // The build stages the data; the install must carry all of it.
  for (const char* file : {"sounds.dat", "countdown.ogg", "readme.txt"}) {
    EXPECT_TRUE(fs::exists(top / "a/share/zindrel" / file)) << file;
  }
  // Moved after installing: nothing may point back at the first prefix.
  fs::rename(top / "a", top / "b");

  const fs::path launcher = top / "b/bin/zindrel";
  EXPECT_EQ(exec_of(top / "b/share/applications/zindrel.desktop"),
            launcher.filename().string());

  // Started from elsewhere: without its data folder the game fails at once.
  const TempDir elsewhere;
  testing::Outcome out = testing::run_process(
      launcher.string(), elsewhere.path(),
      {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}}, 1.0, 20);
  EXPECT_FALSE(out.timed_out);
  EXPECT_EQ(out.signal, 0);
  EXPECT_EQ(out.status, 0) << out.err;
}

}  // namespace
}  // namespace zindrel
