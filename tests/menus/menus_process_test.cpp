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

#include "game/sound/pack.h"
#include "game/sound/recordings.h"
#include "tests/support/packs.h"
#include "tests/support/process.h"

namespace zindrel {
namespace {

using testing::Outcome;
using testing::read_file;
using testing::run_process;
using testing::temp_dir;

// Every recording the game needs, as a real short tone; the farewell a
// little longer, so that waiting for it is a real wait.
void write_tones(const std::string& folder) {
  const std::string fixtures = ZINDREL_FIXTURES;
  const auto short_tone = read_file(fixtures + "/tone-short.ogg");
  std::map<std::string, std::vector<std::uint8_t>> sounds;
  for (std::string_view base : needed_recordings()) {
    sounds[std::string(base)] = short_tone;
  }
  sounds["thanks"] = read_file(fixtures + "/tone.ogg");
  write_pack(folder + "/sounds.dat", sounds);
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
std::string fake_opener(const std::string& record) {
  const std::string bin = temp_dir();
  const std::string opener = bin + "/xdg-open";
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
  const std::string root = temp_dir();
  const std::string dir =
      root + "/it's a \"dir\"; touch INJECTED $(touch INJECTED2) `touch INJECTED3`";
  std::filesystem::create_directory(dir);
  write_tones(dir);
  const std::string record = temp_dir() + "/calls";
  const std::string bin = fake_opener(record);

  Outcome out = run_process(ZINDREL_SCRIPTED, dir,
                            dummy(kHelpThenExit, bin + ":/usr/bin:/bin"), 0, 20);
  EXPECT_FALSE(out.timed_out);
  EXPECT_EQ(out.signal, 0);
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.err, "");  // the scripted game reports a leftover child here

  const std::string expected = dir + "/readme.txt" + '\0' + "END" + '\0';
  EXPECT_EQ(wait_for(record, 5.0), expected);
  // A shell would have run the touches in the game's working directory.
  EXPECT_EQ(names_in(dir), std::set<std::string>({"readme.txt", "sounds.dat"}));
  EXPECT_EQ(names_in(root).size(), 1u);
}

TEST(MenusProcess, AnOpenerThatCannotStartEndsTheGameWithOneLine) {
  const std::string dir = temp_dir();
  write_tones(dir);
  Outcome out = run_process(ZINDREL_SCRIPTED, dir, dummy(kHelpThenExit, ""), 0, 20);
  EXPECT_FALSE(out.timed_out);
  EXPECT_EQ(out.signal, 0);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
  EXPECT_NE(out.err.find("xdg-open"), std::string::npos) << out.err;
  EXPECT_NE(out.err.find(dir + "/readme.txt"), std::string::npos) << out.err;
}

}  // namespace
}  // namespace zindrel
