// The sound-pack tool: the files pack passes over, unpack, and how the tool
// ends a failure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "game/pack/archive.h"
#include "tools/pack.h"
#include "game/pack/recordings.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/lines.h"
#include "tests/tools/tone.h"
#include "tools/commands.h"
#include "tools/measure.h"
#include "tools/wording.h"

namespace zindrel {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::Lines;
using testing::lines_of;
using testing::ogg_tone;
using testing::TempDir;
using testing::Tone;

TEST(SoundpackPack, PacksTheGamesRecordingsAndSaysWhyItSkipsEveryOtherFile) {
  TempDir dir;
  const fs::path sounds = fs::path(dir.path()) / "sounds";
  fs::create_directories(sounds / "folder.ogg");
  const std::vector<std::uint8_t> tone = {'O', 'g', 'g', 'S'};
  for (const char* name : {"enter.ogg", "45.ogg", "and.ogg", "Play.ogg",
                           "ENTER.OGG", "Hello.ogg", "notes.txt", "exit.ogg~",
                           "extra.ogg", ".ogg"}) {
    testing::write_file((sounds / name).string(), tone);
  }
  ASSERT_EQ(mkfifo((sounds / "fifo.ogg").c_str(), 0600), 0);
  fs::create_symlink(sounds / "gone", sounds / "link.ogg");

  std::ostringstream warnings;
  const std::string archive = dir.path() + "/sounds.dat";
  EXPECT_EQ(pack(sounds, archive, warnings), 3u);
  const std::string folder = sounds.string() + "/";
  EXPECT_EQ(lines_of(warnings.str()),
            (Lines{folder + ".ogg: skipped: not an Ogg Vorbis recording: its "
                            "name does not end in .ogg",
                   folder + "ENTER.OGG: skipped: upper-case letters in its "
                            "name: the game reads only enter.ogg",
                   folder + "Hello.ogg: skipped: upper-case letters in its "
                            "name, and the game plays no recording hello.ogg",
                   folder + "Play.ogg: skipped: upper-case letters in its "
                            "name: the game reads only play.ogg",
                   folder + "exit.ogg~: skipped: not an Ogg Vorbis recording: "
                            "its name does not end in .ogg",
                   folder + "extra.ogg: skipped: the game plays no recording "
                            "of that name",
                   folder + "fifo.ogg: skipped: not a regular file",
                   folder + "folder.ogg: skipped: a folder, not a recording",
                   folder + "link.ogg: skipped: not a regular file",
                   folder + "notes.txt: skipped: not an Ogg Vorbis recording: "
                            "its name does not end in .ogg"}));
  EXPECT_EQ(Archive::open(archive)->names(),
            (Lines{"45.dat", "and.dat", "enter.dat"}));

  std::ostringstream none;
  fs::remove_all(sounds);
  fs::create_directories(sounds);
  testing::write_file((sounds / "notes.txt").string(), tone);
  EXPECT_EQ(testing::error_of([&] { pack(sounds, archive, none); }),
            sounds.string() + ": no recordings to pack");
  EXPECT_THAT(testing::error_of([&] { pack(dir.path() + "/nowhere", archive, none); }),
              HasSubstr("/nowhere: No such file or directory"));
}

TEST(SoundpackUnpack, GivesBackThePackedFilesAndWritesNothingElse) {
  TempDir dir;
  const std::string archive = dir.path() + "/sounds.dat";
  const std::vector<std::uint8_t> enter = ogg_tone({.seconds = 0.1});
  const std::vector<std::uint8_t> other = {'O', 'g', 'g', 'S'};
  write_pack(archive, {{"enter", enter}, {"45", other}, {"Play", other},
                       {"../evil", other}});
  const fs::path folder = fs::path(dir.path()) / "new" / "sounds";
  std::ostringstream warnings;
  EXPECT_EQ(unpack(archive, folder, warnings), 2u);
  EXPECT_EQ(testing::read_file((folder / "enter.ogg").string()), enter);
  EXPECT_EQ(testing::read_file((folder / "45.ogg").string()), other);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "new" / "evil.ogg"));
  EXPECT_EQ(lines_of(warnings.str()),
            (Lines{archive + ": entry ../evil.dat: skipped: not a recording the game plays",
                   archive + ": entry Play.dat: skipped: not a recording the game plays"}));
  // A second unpack into the same folder would write over the first.
  EXPECT_EQ(testing::error_of([&] { unpack(archive, folder, warnings); }),
            (folder / "45.ogg").string() + ": already exists; unpack writes no file over another");
  EXPECT_EQ(testing::read_file((folder / "45.ogg").string()), other);
}

// Runs the built tool with `args`; its status and what it wrote on both
// streams.
std::pair<int, std::string> tool(const std::string& args) {
  const std::string command = std::string(ZINDREL_SOUNDPACK) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char chunk[4096];
  for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(SoundpackTool, EndsEveryFailureWithOneLineAndItsStatus) {
  TempDir dir;
  testing::write_file(dir.path() + "/es.tsv",
                      {'p', 'l', 'a', 'y', '\t', 's', 'p', 'e', 'e', 'c', 'h', '\t', 'J', 'u', 'g', 'a', 'r', '\n'});
  write_pack(dir.path() + "/enter.dat", {{"enter", ogg_tone({.seconds = 0.1})}});
  const struct {
    std::string args;
    int status;
    std::string pattern;  // found in the output
    std::size_t lines;    // of output, when it matters
  } cases[] = {
      {"", 2, "^usage: soundpack list \\[TABLE\\]\n", 6},
      {"check --tsv", 2, "^usage: ", 6},
      {"pack", 2, "^usage: ", 6},
      {"list --nonsense", 2, "^usage: ", 6},
      {"pack " + dir.path() + "/nowhere " + dir.path() + "/x.dat", 1,
       "^soundpack: .*/nowhere: No such file or directory\n$", 1},
      {"check " + testing::fixture_path("tone.ogg"), 1,
       "^soundpack: .*tone.ogg: cannot open the sound archive", 1},
      {"check " + dir.path() + "/none.dat", 1, "^soundpack: .*none.dat: ", 1},
      {"list " + dir.path() + "/none.tsv", 1,
       "^soundpack: .*none.tsv: cannot read the wording table\n$", 1},
      {"list " + dir.path() + "/es.tsv", 0, "\nplay.ogg\tJugar\tThe main menu's item",
       recordings().size() + 1},
      {"list --names", 0, "^menumusic\nmove\n", needed_recordings().size()},
      {"check " + dir.path() + "/enter.dat " + dir.path() + "/es.tsv", 1,
       "/enter.dat: play.ogg: missing, saying \"Jugar\". The main menu's item that starts a game.\n",
       needed_recordings().size()},
  };
  for (const auto& c : cases) {
    const auto [status, out] = tool(c.args);
    EXPECT_EQ(status, c.status) << c.args << "\n" << out;
    EXPECT_TRUE(std::regex_search(out, std::regex(c.pattern))) << c.args << "\n" << out;
    EXPECT_EQ(lines_of(out).size(), c.lines) << c.args << "\n" << out;
  }
}

}  // namespace
}  // namespace zindrel
