// The built game as a process on SDL's dummy drivers: from start to exit,
// and help through the desktop opener.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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
      root.path() + "/it's a \"dir\"; touch INJECTED $(touch INJECTED2) `touch INJECTED3`";
  std::filesystem::create_directory(dir);
  write_tones(dir);
  const TempDir calls;
  const std::string record = calls.path() + "/calls";
  const TempDir bin = fake_opener(record);

  Outcome out = run_process(ZINDREL_SCRIPTED, dir,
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
  Outcome out =
      run_process(ZINDREL_SCRIPTED, dir.path(), dummy(kHelpThenExit, ""), 0, 20);
  EXPECT_FALSE(out.timed_out);
  EXPECT_EQ(out.signal, 0);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
  EXPECT_NE(out.err.find("xdg-open"), std::string::npos) << out.err;
  EXPECT_NE(out.err.find(dir.path() + "/readme.txt"), std::string::npos) << out.err;
}

}  // namespace
}  // namespace zindrel
