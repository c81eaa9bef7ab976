// The built game as a process on SDL's dummy drivers: from start to exit,
// help through the desktop opener, and the files it refuses to open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "tests/support/packs.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace zindrel {
namespace {

using testing::Outcome;
using testing::run_process;
using testing::TempDir;

// Every recording the game needs, as a real short tone; the farewell a
// little longer, so that waiting for it is a real wait.
void write_tones(const std::string& folder) {
  testing::write_tone_pack(folder + "/sounds.dat", "tone-short.ogg",
                           {{"thanks", "tone.ogg"}});
  std::ofstream(folder + "/readme.txt") << "Up, down and Return.\n";
}

std::map<std::string, std::string> dummy(const std::string& keys,
                                         const std::string& path) {
  return {{"SDL_AUDIODRIVER", "dummy"},
          {"SDL_VIDEODRIVER", "dummy"},
          {"ZINDREL_KEYS", keys},
          {"PATH", path}};
}

// Space skips the introduction, down and Return choose "helpfile", then
// down, down and Return choose "exit".
const char* kHelpThenExit = "32@0.3 274@0.6 13@0.7 274@1.5 274@1.6 13@1.7";

// Writes an xdg-open into a new folder that records each call's arguments,
// each ended by a NUL and the call by "END", into `record`.
TempDir fake_opener(const std::string& record) {
  TempDir bin;
  const std::string opener = bin.path() + "/xdg-open";
  std::ofstream(opener) << "#!/bin/sh\n"
                        << "{ for a in \"$@\"; do printf '%s\\0' \"$a\"; done;"
                        << " printf 'END\\0'; } >> '" << record << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  return bin;
}

std::string wait_for(const std::string& path, double seconds) {
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    if (text.find("END") != std::string::npos) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return "";
}

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(MenusProcess, HelpHandsTheOpenerTheReadmePathAsOneArgumentAndRunsNothing) {
  const TempDir root;
  const std::string dir =
      root.path() +
      "/it's a \"dir\"; touch INJECTED $(touch INJECTED2) `touch INJECTED3`";
  std::filesystem::create_directory(dir);
  write_tones(dir);
  const TempDir calls;
  const std::string record = calls.path() + "/calls";
  const TempDir bin = fake_opener(record);

  Outcome out =
      run_process(ZINDREL_SCRIPTED, dir,
                  dummy(kHelpThenExit, bin.path() + ":/usr/bin:/bin"), 0, 20);
  EXPECT_FALSE(out.timed_out);
  EXPECT_EQ(out.signal, 0);
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.err, "");  // the scripted game reports a leftover child here

  const std::string expected = dir + "/readme.txt" + '\0' + "END" + '\0';
  EXPECT_EQ(wait_for(record, 5.0), expected);
  // A shell would have run the touches in the game's working directory.
  EXPECT_EQ(names_in(dir), std::set<std::string>({"readme.txt", "sounds.dat"}));
  EXPECT_EQ(names_in(root.path()).size(), 1u);
}

TEST(MenusProcess, AnOpenerThatCannotStartEndsTheGameWithOneLine) {
  const TempDir dir;
  write_tones(dir.path());
  Outcome out = run_process(ZINDREL_SCRIPTED, dir.path(),
                            dummy(kHelpThenExit, ""), 0, 20);
  EXPECT_FALSE(out.timed_out);
  EXPECT_EQ(out.signal, 0);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
  EXPECT_NE(out.err.find("xdg-open"), std::string::npos) << out.err;
  EXPECT_NE(out.err.find(dir.path() + "/readme.txt"), std::string::npos)
      << out.err;
}

TEST(MenusProcess, EachFileTheGameOpensIsRefusedUnlessItIsARegularFile) {
  // Space, then Return through play, arrows, easy and playhole; Return cuts
  // the level's announcement short and Return starts the level, whose
  // countdown track is loaded last. Spare Returns, in case a step is slow.
  const char* to_level =
      "32@0.2 13@0.4 13@0.6 13@0.8 13@1.0 13@1.4 13@1.8 13@3 13@4";
  struct File {
    const char* name;
    const char* keys;
    const char* says;  // after the folder's path for the help document
  };
  const File files[] = {
      {"sounds.dat", "", "sounds.dat: cannot open the sound archive: "},
      {"countdown.ogg", to_level, "countdown.ogg: cannot load the music: "},
      {"readme.txt", kHelpThenExit, "/readme.txt: cannot open the document: "},
  };
  struct Kind {
    const char* what;
    std::function<void(const std::string&, const std::string&)> make;
    const char* why;
  };
  const Kind kinds[] = {
      {"a FIFO",
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
       },
       "is a FIFO, not a regular file"},
      {"a folder",
       [](const std::string& path, const std::string&) {
         std::filesystem::create_directory(path);
       },
       "is a folder, not a file"},
      {"a symlink loop",
       [](const std::string& path, const std::string& name) {
         std::filesystem::create_symlink(name, path);
       },
       "is a symlink loop"},
  };
  for (const File& file : files) {
    for (const Kind& kind : kinds) {
      const std::string what = std::string(file.name) + " as " + kind.what;
      const TempDir scratch;
      const std::string& dir = scratch.path();
      write_tones(dir);
      std::filesystem::copy_file(testing::fixture_path("countdown.ogg"),
                                 dir + "/countdown.ogg");
      const std::string path = dir + "/" + file.name;
      std::filesystem::remove(path);
      kind.make(path, file.name);
      Outcome out = run_process(ZINDREL_SCRIPTED, dir,
                                dummy(file.keys, "/usr/bin:/bin"), 0, 20);
      EXPECT_FALSE(out.timed_out) << what;
      EXPECT_EQ(out.status, 1) << what;
      const std::string says =
          (file.name == std::string("readme.txt") ? dir : "") + file.says +
          kind.why;
      EXPECT_EQ(out.err, "zindrel: " + says + "\n") << what;
    }
  }
}

}  // namespace
}  // namespace zindrel
