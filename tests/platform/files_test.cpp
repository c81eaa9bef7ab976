// The real platform's files: read whole, held to a limit. What it refuses
// (FIFOs, folders, symlink loops) is shown on the built game, in the
// process tests of the menus.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/platform/sdl/sdl_platform.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"
#include "tests/support/temp_dir.h"

namespace zindrel {
namespace {

TEST(Files, ARegularFileIsReadWholeUpToItsLimitAndNoFurther) {
  const testing::TempDir scratch;
  const std::string& dir = scratch.path();
  const std::string path = dir + "/sounds.dat";
  std::vector<std::uint8_t> bytes(3000);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 7);
  }
  testing::write_file(path, bytes);
  std::filesystem::create_symlink("sounds.dat", dir + "/link.dat");
  SdlPlatform sdl;
  EXPECT_EQ(sdl.read_file(path, 3000), bytes);
  EXPECT_EQ(sdl.read_file(dir + "/link.dat", 3000), bytes);
  EXPECT_EQ(testing::error_of([&] { sdl.read_file(path, 2048); }),
            "is larger than 2 KiB, more than the game ever needs");
  EXPECT_EQ(testing::error_of([&] { sdl.read_file(dir + "/none", 10); }),
            "no such file");
}

}  // namespace
}  // namespace zindrel
