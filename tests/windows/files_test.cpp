// The player's files on Windows: a folder named with spaces and letters
// outside ASCII is read through the wide calls, and what is not a regular
// file (a folder, a device, a missing file, a name that is not text) is
// refused with one clear reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/platform/sdl/sdl_platform.h"
#include "tests/support/errors.h"

namespace zindrel {
namespace {

namespace fs = std::filesystem;

struct Scratch {
  // "Zindrel Stimmen für Æsa 日本": spaces, Latin and CJK letters.
  fs::path folder = fs::temp_directory_path() /
                    fs::path(u8"Zindrel Stimmen f\u00FCr \u00C6sa \u65E5\u672C");
  std::string utf8;
  Scratch() {
    fs::remove_all(folder);
    fs::create_directories(folder / "voices");
    const std::u8string name = folder.u8string();
    utf8.assign(name.begin(), name.end());
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

TEST(WindowsFiles, AFolderNamedInAnyScriptIsReadAndOnlyRegularFilesAre) {
  const Scratch scratch;
  std::vector<std::uint8_t> bytes(3000);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 7);
  }
  std::ofstream(scratch.folder / "sounds.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  SdlPlatform sdl;
  const std::string dir = scratch.utf8 + "\\";
  EXPECT_EQ(sdl.read_file(dir + "sounds.dat", 3000), bytes);
  const struct {
    std::string path;
    std::string error;
  } refused[] = {
      {dir + "sounds.dat", "is larger than 2 KiB, more than the game ever needs"},
      {dir + "voices", "is a folder, not a file"},
      {dir + "NUL", "is a device, not a regular file"},
      {dir + "COM1", "is a device, not a regular file"},
      {"\\\\.\\pipe\\zindrel", "is a device, not a regular file"},
      {dir + "none.dat", "no such file"},
      {dir + "none\\sounds.dat", "no such file"},
      {dir + "\xFF.dat", "not valid UTF-8 text: a byte that starts no character at byte " +
                             std::to_string(dir.size() + 1)},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(testing::error_of([&] { sdl.read_file(c.path, 2048); }), c.error)
        << c.path;
  }
  // The help is named from the game's folder, which is the player's to name.
  const fs::path before = fs::current_path();
  fs::current_path(scratch.folder);
  EXPECT_EQ(sdl.working_directory(), scratch.utf8);
  fs::current_path(before);
  EXPECT_EQ(testing::error_of([&] { sdl.open_document(dir + "voices"); }),
            dir + "voices: cannot open the document: is a folder, not a file");
}

}  // namespace
}  // namespace zindrel
