// The sound pack tool on Windows, with every file in a folder named in
// Greek, Cyrillic and Japanese, none of which one code page holds: the
// names reach it through the wide command line and its files are opened
// through the wide calls, so the game's own pack comes apart and goes back
// together there unchanged, and its messages name the folder as typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/core/command_line.h"
#include "game/core/text_windows.h"
#include "tests/windows/run_program.h"

namespace zindrel {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WindowsSoundpack, PacksAndChecksInAFolderNamedInThreeScripts) {
  // "Zindrel Φωνές Голоса 音声"
  const fs::path top =
      fs::temp_directory_path() /
      fs::path(
          u8"Zindrel \u03A6\u03C9\u03BD\u03AD\u03C2 "
          u8"\u0413\u043E\u043B\u043E\u0441\u0430 \u97F3\u58F0");
  fs::remove_all(top);
  fs::create_directories(top);
  fs::copy_file(fs::path(ZINDREL_DATA) / "sounds.dat", top / "game.dat");
  const fs::path tool = ZINDREL_SOUNDPACK;
  const std::wstring q = L"\"";
  const auto quoted = [&](const fs::path& p) { return q + p.wstring() + q; };

  testing::Ran ran = testing::run(tool, L"unpack " + quoted(top / "game.dat") +
                                            L" " + quoted(top / "recordings"));
  ASSERT_EQ(ran.status, 0u) << ran.err;
  const auto recordings = std::distance(
      fs::directory_iterator(top / "recordings"), fs::directory_iterator());
  EXPECT_GT(recordings, 20);
  EXPECT_EQ(ran.out, utf8(top / "recordings") + ": " +
                         std::to_string(recordings) + " recordings\r\n");

  ran = testing::run(tool, L"pack " + quoted(top / "recordings") + L" " +
                               quoted(top / "sounds.dat"));
  ASSERT_EQ(ran.status, 0u) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_EQ(ran.out, utf8(top / "sounds.dat") + ": " +
                         std::to_string(recordings) + " recordings\r\n");
  EXPECT_EQ(contents(top / "sounds.dat"), contents(top / "game.dat"));

  ran = testing::run(tool, L"check " + quoted(top / "sounds.dat"));
  EXPECT_EQ(ran.status, 0u) << ran.out << ran.err;

  // An archive in a folder that is not there: the one line names it.
  const fs::path nowhere = top / fs::path(u8"\u65E0") / "sounds.dat";
  ran = testing::run(
      tool, L"pack " + quoted(top / "recordings") + L" " + quoted(nowhere));
  EXPECT_EQ(ran.status, 1u);
  EXPECT_EQ(ran.err,
            "soundpack: " + utf8(nowhere) +
                ": cannot create the archive: No such file or directory\r\n");
  EXPECT_FALSE(fs::exists(nowhere));
  std::error_code ignored;
  fs::remove_all(top, ignored);
}

}  // namespace
}  // namespace zindrel
