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
#include "game/pack/recordings.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/lines.h"
#include "tests/tools/tone.h"
#include "tools/commands.h"
#include "tools/measure.h"
#include "tools/pack.h"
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

const Wording& shipped() {
  static const Wording words = read_wording(shipped_wording());
  return words;
}

TEST(SoundpackPack, PacksTheGamesRecordingsAndSaysWhyItSkipsEveryOtherFile) {
  TempDir dir;
  const fs::path sounds = fs::path(dir.path()) / "sounds";
  fs::create_directories(sounds / "folder.ogg");
  const std::vector<std::uint8_t> tone = {'O', 'g', 'g', 'S'};
  for (const char* name :
       {"enter.ogg", "45.ogg", "and.ogg", "Play.ogg", "ENTER.OGG", "Hello.ogg",
        "notes.txt", "exit.ogg~", "extra.ogg", ".ogg", "thisislevle.ogg"}) {
    testing::write_file((sounds / name).string(), tone);
  }
  ASSERT_EQ(mkfifo((sounds / "fifo.ogg").c_str(), 0600), 0);
  fs::create_symlink(sounds / "gone", sounds / "link.ogg");

  std::ostringstream warnings;
  const std::string archive = dir.path() + "/sounds.dat";
  // Three bytes are no recording: the archive is written, and refused.
  EXPECT_EQ(
      testing::error_of([&] { pack(sounds, archive, warnings, shipped()); }),
      archive +
          ": not written, since the game could not play it: 100 "
          "recordings it needs are missing and 3 cannot be played");
  const std::string folder = sounds.string() + "/";
  Lines skipped = lines_of(warnings.str());
  skipped.resize(11);
  EXPECT_EQ(skipped,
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
                            "its name does not end in .ogg",
                   folder + "thisislevle.ogg: skipped: the game plays no "
                            "recording of that name; did you mean "
                            "thisislevel.ogg? Rename it to be packed"}));
  EXPECT_FALSE(fs::exists(archive));
  EXPECT_FALSE(fs::exists(archive + ".new"));

  EXPECT_THAT(warnings.str(),
              HasSubstr("\n" + folder +
                        "enter.ogg: incomplete: its Ogg stream is cut short "
                        "after 4 bytes: export or copy the recording again\n"));

  std::ostringstream none;
  fs::remove_all(sounds);
  fs::create_directories(sounds);
  testing::write_file((sounds / "notes.txt").string(), tone);
  EXPECT_EQ(testing::error_of([&] { pack(sounds, archive, none, shipped()); }),
            sounds.string() + ": no recordings to pack");
  EXPECT_THAT(testing::error_of([&] {
                pack(dir.path() + "/nowhere", archive, none, shipped());
              }),
              HasSubstr("/nowhere: No such file or directory"));
}

TEST(SoundpackPack, ReadsBackWhatItWroteAndRefusesAPackTheGameCannotPlay) {
  const std::vector<std::uint8_t> good = ogg_tone({.seconds = 0.1});
  const std::vector<std::uint8_t> music =
      ogg_tone({.channels = 2, .seconds = 20});
  const std::vector<std::uint8_t> cut(
      good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  const struct {
    const char* what;
    // Files written into the folder; no bytes: removed; {0}: an empty file.
    std::map<std::string, std::vector<std::uint8_t>> changes;
    std::string error;  // after "ARCHIVE: "; empty when it plays
    Lines faults;  // how each line after "ARCHIVE: " on the warnings starts
  } cases[] = {
      {"every recording, and an optional one", {{"45.ogg", good}}, "", {}},
      {"one missing, one skipped",
       {{"c.ogg", {}}, {"play.ogg", {}}, {"Play.ogg", good}},
       "not written, since the game could not play it: 2 recordings it needs "
       "are missing",
       {"play.ogg: missing, saying \"Play\". ",
        "c.ogg: missing, saying \"see\". "}},
      {"one that is no sound, one cut short, an optional one broken",
       {{"exit.ogg", {'n', 'o', 'p', 'e'}},
        {"enter.ogg", cut},
        {"45.ogg", {'O', 'g', 'g', 'S', 0}}},
       "not written, since the game could not play it: 3 cannot be played",
       {"enter.ogg: incomplete: its Ogg stream is cut short after ",
        "exit.ogg: cannot decode the sound: not an Ogg Vorbis file: record or "
        "export it again as Ogg Vorbis",
        "45.ogg: incomplete: its Ogg stream is cut short after 5 bytes"}},
      // As thorough as check: what the game would play badly is said too,
      // and a table's words are quoted. (Three channels, not six: the
      // encoder of the tests leaks a setup table for six.)
      {"three channels, a key name too long, an empty file",
       {{"exit.ogg", ogg_tone({.channels = 3, .seconds = 0.1})},
        {"b.ogg", ogg_tone({.seconds = 3.2})},
        {"play.ogg", {0}},
        {"thisislevle.ogg", good},
        {"thisislevel.ogg", {}}},
       "not written, since the game could not play it: 1 recording it needs "
       "is missing and 1 cannot be played",
       {"play.ogg: an empty file (0 bytes), not a recording: record play.ogg "
        "again",
        "thisislevel.ogg: missing, saying \"This is level\". The first words",
        "exit.ogg: warning: 3 channels: the game plays in stereo, so make it "
        "mono or stereo (sox exit.ogg -c 1 new.ogg)",
        "b.ogg: warning: lasts 3.2 s, longer than the 3 s it may last: cut it "
        "or record it shorter"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path sounds = fs::path(dir.path()) / "sounds";
    fs::create_directories(sounds);
    for (std::string_view name : needed_recordings()) {
      testing::write_file((sounds / (std::string(name) + ".ogg")).string(),
                          name == "menumusic" ? music : good);
    }
    for (const auto& [file, bytes] : c.changes) {
      if (bytes.empty()) {
        fs::remove(sounds / file);
      } else if (bytes == std::vector<std::uint8_t>{0}) {
        testing::write_file((sounds / file).string(), {});
      } else {
        testing::write_file((sounds / file).string(), bytes);
      }
    }
    // A pack that worked before, which only a pack that works replaces.
    const std::string archive = dir.path() + "/sounds.dat";
    const std::vector<std::uint8_t> before = {'o', 'l', 'd'};
    testing::write_file(archive, before);
    testing::write_file(archive + ".new", before);  // the player's own too
    std::ostringstream warnings;
    if (c.error.empty()) {
      EXPECT_EQ(pack(sounds, archive, warnings, shipped()),
                needed_recordings().size() + 1);
      EXPECT_EQ(warnings.str(), "");
      EXPECT_EQ(Archive::open(archive)->names().size(),
                needed_recordings().size() + 1);
      EXPECT_EQ(testing::read_file(archive + ".new"), before);
      EXPECT_FALSE(fs::exists(archive + ".new1"));
      continue;
    }
    EXPECT_EQ(
        testing::error_of([&] { pack(sounds, archive, warnings, shipped()); }),
        archive + ": " + c.error + "; the archive there is left as it was");
    Lines faults;
    const std::string folder = sounds.string() + "/";
    for (const std::string& line : lines_of(warnings.str())) {
      if (line.starts_with(folder) && line.find(": skipped: ") == line.npos)
        faults.push_back(line.substr(folder.size()));
    }
    ASSERT_EQ(faults.size(), c.faults.size()) << warnings.str();
    for (std::size_t i = 0; i < faults.size(); ++i) {
      EXPECT_TRUE(faults[i].starts_with(c.faults[i])) << faults[i];
    }
    EXPECT_EQ(testing::read_file(archive), before);
    EXPECT_EQ(testing::read_file(archive + ".new"), before);
    EXPECT_FALSE(fs::exists(archive + ".new1"));
  }
}

TEST(SoundpackUnpack, GivesBackThePackedFilesAndWritesNothingElse) {
  TempDir dir;
  const std::string archive = dir.path() + "/sounds.dat";
  const std::vector<std::uint8_t> enter = ogg_tone({.seconds = 0.1});
  const std::vector<std::uint8_t> other = {'O', 'g', 'g', 'S'};
  write_pack(
      archive,
      {{"enter", enter}, {"45", other}, {"Play", other}, {"../evil", other}});
  const fs::path folder = fs::path(dir.path()) / "new" / "sounds";
  std::ostringstream warnings;
  EXPECT_EQ(unpack(archive, folder, warnings), 2u);
  EXPECT_EQ(testing::read_file((folder / "enter.ogg").string()), enter);
  EXPECT_EQ(testing::read_file((folder / "45.ogg").string()), other);
  EXPECT_EQ(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
      2);
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "new" / "evil.ogg"));
  EXPECT_EQ(
      lines_of(warnings.str()),
      (Lines{archive +
                 ": entry ../evil.dat: skipped: not a recording the game plays",
             archive +
                 ": entry Play.dat: skipped: not a recording the game plays"}));
  // Into a folder where one is in the way, nothing is written: every
  // clash is named, then how many and how to go on.
  fs::remove(folder / "enter.ogg");
  const std::vector<std::uint8_t> mine = {'m', 'i', 'n', 'e'};
  testing::write_file((folder / "45.ogg").string(), mine);
  std::ostringstream clashes;
  EXPECT_EQ(testing::error_of([&] { unpack(archive, folder, clashes); }),
            folder.string() +
                ": 1 of the 2 recordings is already there, so none was "
                "written: unpack writes no file over another; unpack into a "
                "new folder, or move those away");
  EXPECT_THAT(clashes.str(),
              HasSubstr((folder / "45.ogg").string() + ": already there\n"));
  EXPECT_EQ(testing::read_file((folder / "45.ogg").string()), mine);
  EXPECT_FALSE(fs::exists(folder / "enter.ogg"));
}

// Runs the built tool with `args`; its status and what it wrote on both
// streams, or on the one `args` leaves, as in "--help 2>/dev/null".
std::pair<int, std::string> tool(const std::string& args) {
  const std::string command =
      "{ " + std::string(ZINDREL_SOUNDPACK) + " " + args + "; } 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char chunk[4096];
  for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
    out.append(chunk, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(SoundpackTool, EndsEveryFailureWithOneLineAndItsStatus) {
  TempDir dir;
  testing::write_file(dir.path() + "/es.tsv",
                      {'p', 'l', 'a', 'y', '\t', 's', 'p', 'e', 'e', 'c', 'h',
                       '\t', 'J', 'u', 'g', 'a', 'r', '\n'});
  testing::write_file(dir.path() + "/spaces.tsv",
                      {'#', '\n', 'p', 'l', 'a', 'y', ' ', ' ', 'J', '\n'});
  write_pack(dir.path() + "/enter.dat",
             {{"enter", ogg_tone({.seconds = 0.1})}});
  fs::create_directories(dir.path() + "/one");
  testing::write_file(dir.path() + "/one/enter.ogg",
                      ogg_tone({.seconds = 0.1}));
  const struct {
    std::string args;
    int status;
    std::string pattern;  // found in the output
    std::size_t lines;    // of output, when it matters
  } cases[] = {
      {"", 2,
       "^usage: soundpack list \\[TABLE\\]\n(.*\n){5}\\(soundpack --help says",
       7},
      {"check --tsv", 2, "^usage: ", 7},
      {"pack", 2, "^usage: ", 7},
      {"list --nonsense", 2, "^usage: ", 7},
      {"--help extra", 2, "^usage: ", 7},
      // Asked for, the help is the answer, on standard output.
      {"--help 2>/dev/null", 0,
       "^usage: soundpack list \\[TABLE\\]\n(.*\n)*  pack FOLDER ARCHIVE "
       "\\[TABLE\\]\n +pack the recordings FOLDER/\\*.ogg into ARCHIVE, then\n",
       30},
      {"-h >/dev/null", 0, "^$", 0},
      {"pack " + dir.path() + "/nowhere " + dir.path() + "/x.dat", 1,
       "^soundpack: .*/nowhere: No such file or directory\n$", 1},
      {"pack " + dir.path() + "/one " + dir.path() + "/nowhere/x.dat", 1,
       "^soundpack: .*/nowhere/x.dat: cannot create the archive: No such file "
       "or directory\n$",
       1},
      // A line for each recording missing, then why it failed.
      {"pack " + dir.path() + "/one " + dir.path() + "/one.dat", 1,
       "^.*/one/menumusic.ogg: missing\\. (.*\n)*soundpack: .*/one.dat: "
       "not written, since the game could not play it: 100 recordings it "
       "needs are missing\n$",
       needed_recordings().size()},
      // A folder is checked as pack would pack it, and nothing written.
      {"check " + dir.path() + "/one " + dir.path() + "/es.tsv", 1,
       "/one: play.ogg: missing, saying \"Jugar\"\\. .*\n(.*\n)*.*/one: 100 "
       "faults, 0 warnings\n$",
       needed_recordings().size()},
      {"list " + dir.path() + "/spaces.tsv", 1,
       "^soundpack: .*/spaces.tsv: line 2: its columns are not separated by "
       "tabs \\(spaces, perhaps\\): a row is a recording's name, its kind "
       "\\(speech or mix\\) and its words, separated by one tab each\n$",
       1},
      {"check " + testing::fixture_path("tone.ogg"), 1,
       "^soundpack: .*tone.ogg: cannot open the sound archive", 1},
      {"check " + dir.path() + "/none.dat", 1, "^soundpack: .*none.dat: ", 1},
      {"list " + dir.path() + "/none.tsv", 1,
       "^soundpack: .*none.tsv: cannot read the wording table\n$", 1},
      {"list " + dir.path() + "/es.tsv", 0,
       "\nplay.ogg\tJugar\tThe main menu's item", recordings().size() + 1},
      {"list --names", 0, "^menumusic\nmove\n", needed_recordings().size()},
      {"check " + dir.path() + "/enter.dat " + dir.path() + "/es.tsv", 1,
       "/enter.dat: play.ogg: missing, saying \"Jugar\". The main menu's item "
       "that starts a game.\n",
       needed_recordings().size()},
  };
  for (const auto& c : cases) {
    const auto [status, out] = tool(c.args);
    EXPECT_EQ(status, c.status) << c.args << "\n" << out;
    EXPECT_TRUE(std::regex_search(out, std::regex(c.pattern))) << c.args << "\n"
                                                               << out;
    EXPECT_EQ(lines_of(out).size(), c.lines) << c.args << "\n" << out;
  }
}

}  // namespace
}  // namespace zindrel
