// The launcher's choice of voice pack, on an installed game: where it looks
// first, what it takes from the defaults, and how a bad choice ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

#include "game/core/error.h"
#include "game/pack/pack_faults.h"
#include "game/pack/recordings.h"
#include "tests/install/installed.h"
#include "tests/support/packs.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tone.h"
#include "tools/pack.h"

namespace zindrel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

constexpr const char* kFiles[] = {"sounds.dat", "countdown.ogg", "readme.txt"};

// An installed game, a player's data folder, and voice packs in both.
struct Installed {
  TempDir scratch;
  fs::path top = scratch.path();
  fs::path prefix = top / "usr";
  fs::path data = prefix / "share/zindrel";
  fs::path home = top / "home";  // the player's XDG_DATA_HOME
  fs::path launcher = prefix / "bin/zindrel";
  // The player's cache, apart: the launcher writes there by design.
  TempDir cache_scratch;
  fs::path cache = cache_scratch.path();

  Installed() { testing::install(ZINDREL_BUILD, prefix); }

  fs::path installed(const std::string& name) const {
    return data / "voices" / name;
  }
  fs::path players(const std::string& name) const {
    return home / "zindrel/voices" / name;
  }

  // A playable pack at `folder`: every recording the game needs except
  // those in `without`, and the other files named in `files`.
  static void make_pack(const fs::path& folder, std::vector<std::string> files,
                        const std::vector<std::string>& without = {}) {
    fs::create_directories(folder);
    const std::vector<std::uint8_t> tone = testing::fixture("tone.ogg");
    std::map<std::string, std::vector<std::uint8_t>> sounds;
    for (std::string_view base : needed_recordings()) {
      if (std::find(without.begin(), without.end(), base) == without.end()) {
        sounds[std::string(base)] = tone;
      }
    }
    write_pack((folder / "sounds.dat").string(), sounds);
    for (const std::string& file : files) {
      std::ofstream(folder / file) << "the pack's own " << file << "\n";
    }
  }

  std::map<std::string, std::string> env(const std::string& voice) const {
    std::map<std::string, std::string> vars = testing::kHeadless;
    vars["XDG_DATA_HOME"] = home.string();
    vars["XDG_CACHE_HOME"] = cache.string();
    vars["ZINDREL_VOICE"] = voice;
    return vars;
  }
};

// Every file below `top` with its size and time: to see that nothing is
// written there.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> state_of(
    const fs::path& top) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    files[entry.path().string()] = {
        entry.is_regular_file() ? entry.file_size() : 0,
        entry.last_write_time()};
  }
  return files;
}

// True if process `pid`'s signal set `field` ("SigCgt:", the signals it
// catches; "SigBlk:", those it holds back) has SIGTERM. A SIGTERM sent to
// the game before it catches it, while the launcher reads the pack or the
// game starts up, is held until it does.
bool has_term(int pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) {
      return (std::stoull(line.substr(std::strlen(field)), nullptr, 16) >>
              (SIGTERM - 1)) &
             1;
    }
  }
  return false;
}

// The game's process, once it catches SIGTERM: the launcher's child while it
// waits, or the launcher itself once it has become the game. Waits for it a
// few seconds; 0 if it never starts.
int game_of(int launcher) {
  const std::string proc = "/proc/" + std::to_string(launcher);
  for (int tries = 0; tries < 500; ++tries) {
    int child = 0;
    std::ifstream(proc + "/task/" + std::to_string(launcher) + "/children") >>
        child;
    const int game = child != 0 ? child : launcher;
    std::error_code error;
    const fs::path exe =
        fs::read_symlink("/proc/" + std::to_string(game) + "/exe", error);
    if (!error && exe.filename() == "run" && has_term(game, "SigCgt:"))
      return game;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

struct Choice {
  const char* what;
  std::vector<std::string> args;
  const char* env_voice;  // ZINDREL_VOICE
  // Where the game's three files must come from: "data", "players" or
  // "installed" (the voice `pack` in that folder).
  const char* pack;
  const char* from[3];
};

TEST(Voices, TheGameRunsInAFolderOfThePacksFilesAndTheDefaults) {
  const Choice choices[] = {
      {"no voice chosen", {}, "", "", {"data", "data", "data"}},
      {"the player's pack comes before the installed one",
       {"--voice", "both"},
       "",
       "both",
       {"players", "players", "players"}},
      {"a pack without a countdown track takes the default",
       {"--voice", "nocount"},
       "",
       "nocount",
       {"installed", "data", "installed"}},
      {"ZINDREL_VOICE chooses when --voice is not given",
       {},
       "nocount",
       "nocount",
       {"installed", "data", "installed"}},
      {"--voice comes before ZINDREL_VOICE",
       {"--voice=both"},
       "nocount",
       "both",
       {"players", "players", "players"}},
      {"a pack of recordings alone",
       {"--voice", "bare"},
       "",
       "bare",
       {"players", "data", "data"}},
      {"a name in letters beyond ASCII",
       {"--voice", "deutsch-\xc3\xa4"},
       "",
       "deutsch-\xc3\xa4",
       {"players", "data", "data"}},
  };
  Installed game;
  Installed::make_pack(game.players("both"), {"countdown.ogg", "readme.txt"});
  Installed::make_pack(game.installed("both"), {"countdown.ogg", "readme.txt"});
  Installed::make_pack(game.installed("nocount"), {"readme.txt"});
  Installed::make_pack(game.players("bare"), {});
  Installed::make_pack(game.players("deutsch-\xc3\xa4"), {});
  const auto before = state_of(game.top);

  for (const Choice& c : choices) {
    fs::path folder;
    std::map<std::string, fs::path> seen;
    testing::Outcome out = testing::run_process(
        game.launcher.string(), game.top.string(), game.env(c.env_voice), 1.5,
        20, c.args, [&](int pid) {
          std::error_code error;
          folder = fs::read_symlink(
              "/proc/" + std::to_string(game_of(pid)) + "/cwd", error);
          for (const char* file : kFiles)
            seen[file] = fs::canonical(folder / file, error);
        });
    EXPECT_FALSE(out.timed_out) << c.what;
    EXPECT_EQ(out.status, 0) << c.what << ": " << out.err;
    for (int i = 0; i < 3; ++i) {
      const std::string from = c.from[i];
      const fs::path expected = from == "data"      ? game.data
                                : from == "players" ? game.players(c.pack)
                                                    : game.installed(c.pack);
      EXPECT_EQ(seen[kFiles[i]], fs::canonical(expected / kFiles[i]))
          << c.what << ": " << kFiles[i];
    }
    // A folder of its own making is gone with the game.
    if (!folder.empty() && !folder.string().starts_with(game.top.string())) {
      EXPECT_FALSE(fs::exists(folder)) << c.what << ": " << folder;
    }
  }
  EXPECT_EQ(state_of(game.top), before)
      << "a file of the game or the player changed";
}

struct Refusal {
  const char* what;
  std::vector<std::string> args;
  const char* env_voice;  // ZINDREL_VOICE
  std::string needle;
};

TEST(Voices, AMissingOrDamagedPackEndsBeforeTheGameWithOneLineNamingIt) {
  Installed game;
  Installed::make_pack(game.installed("noenter"), {}, {"enter"});
  Installed::make_pack(game.installed("badexit"), {});
  Installed::make_pack(game.players("badexit"), {});
  // The game would find this only when the player leaves.
  write_pack((game.players("badexit") / "sounds.dat").string(), [] {
    std::map<std::string, std::vector<std::uint8_t>> sounds;
    for (std::string_view base : needed_recordings()) {
      sounds[std::string(base)] = base == "exit"
                                      ? std::vector<std::uint8_t>{'n', 'o'}
                                      : testing::fixture("tone.ogg");
    }
    return sounds;
  }());
  fs::create_directories(game.installed("notzip"));
  std::ofstream(game.installed("notzip") / "sounds.dat") << "not an archive";
  fs::create_directories(game.players("empty"));
  Installed::make_pack(game.installed("empty"),
                       {});  // not reached: the player's first

  const std::string not_found =
      " not found in " + game.players("nosuch").string() + " or " +
      game.installed("nosuch").string() +
      "; zindrel --list-voices shows the voices there are";
  const Refusal refusals[] = {
      {"missing",
       {"--voice", "nosuch"},
       "",
       "voice pack \"nosuch\" (from --voice)" + not_found},
      {"missing, named by ZINDREL_VOICE",
       {},
       "nosuch",
       "voice pack \"nosuch\" (from ZINDREL_VOICE)" + not_found},
      {"not an archive",
       {"--voice", "notzip"},
       "",
       "voice pack \"notzip\" (" + game.installed("notzip").string() +
           ") cannot be played: "},
      {"a recording missing",
       {"--voice", "noenter"},
       "",
       "voice pack \"noenter\" (" + game.installed("noenter").string() +
           ") cannot be played: enter.ogg is missing from its sounds.dat\n"},
      {"a recording that does not decode",
       {"--voice", "badexit"},
       "",
       "voice pack \"badexit\" (" + game.players("badexit").string() +
           ") cannot be played: exit.ogg in its sounds.dat: cannot decode the "
           "sound: "},
      {"no sound archive",
       {"--voice", "empty"},
       "",
       (game.players("empty") / "sounds.dat").string()},
      {"not a folder's name",
       {"--voice", "../notzip"},
       "",
       "not a voice name: \"../notzip\" (from --voice): '/' would make it a "
       "path: a voice name is one folder's name; zindrel --list-voices "
       "shows"},
      {"a name with a space",
       {"--voice", "mein deutsch"},
       "",
       "not a voice name: \"mein deutsch\" (from --voice): a voice name has "
       "no spaces: rename its folder mein-deutsch and choose mein-deutsch"},
  };
  for (const Refusal& r : refusals) {
    testing::Outcome out =
        testing::run_process(game.launcher.string(), game.top.string(),
                             game.env(r.env_voice), 0, 20, r.args);
    EXPECT_EQ(out.status, 1) << r.what;
    EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1)
        << r.what << ": " << out.err;
    EXPECT_TRUE(out.err.starts_with("zindrel: ")) << r.what << ": " << out.err;
    EXPECT_NE(out.err.find(r.needle), std::string::npos)
        << r.what << ": " << out.err;
  }
}

TEST(Voices, ListVoicesNamesEachOnceWithItsFolderAndWhyItCannotBePlayed) {
  Installed game;
  Installed::make_pack(game.players("both"), {});
  Installed::make_pack(game.installed("both"), {});
  Installed::make_pack(game.installed("es"), {});
  Installed::make_pack(game.installed("short"), {}, {"c", "play", "up"});
  Installed::make_pack(game.players("my voice"), {});
  Installed::make_pack(game.players("default"), {});
  Installed::make_pack(game.players(".hidden"), {});
  std::ofstream(game.players("") / "readme.txt") << "not a pack\n";
  const testing::Shell out = testing::shell(
      "XDG_DATA_HOME='" + game.home.string() + "' XDG_CACHE_HOME='" +
      game.cache.string() + "' '" + game.launcher.string() + "' --list-voices");
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(
      out.out,
      "default\t" + game.data.string() + "\n" + "both\t" +
          game.players("both").string() + "\n" + "default\t" +
          game.players("default").string() +
          "\tcannot be chosen: \"default\" is always the installed voice\n" +
          "es\t" + game.installed("es").string() + "\n" + "my voice\t" +
          game.players("my voice").string() +
          "\tcannot be chosen: a voice name has no spaces: rename its folder "
          "my-voice and choose my-voice\n" +
          "phonetic\t" + game.installed("phonetic").string() + "\n" +
          "short\t" + game.installed("short").string() +
          "\tcannot be played: play.ogg is missing from its sounds.dat, and 2 "
          "more "
          "(zindrel-soundpack check names each)\n");
}

struct Stopped {
  bool held = false;  // SIGTERM held or waited for within 20 s of the start
  bool lost = false;
  int status = -1;    // exit status, -1 for a signal
  int signal = 0;     // the signal that ended it
  bool left = false;  // a folder of links left in its runtime folder
  std::string err;
};

// Starts the launcher with `args`, sends it SIGTERM `after` seconds after it
// holds the signals, and sees how it ends: within 20 s, or lost.
Stopped stop_early(const Installed& game, const std::vector<std::string>& args,
                   double after, const fs::path& runtime) {
  fs::create_directories(runtime);
  std::map<std::string, std::string> vars = game.env("");
  vars["XDG_RUNTIME_DIR"] = runtime.string();
  vars["TMPDIR"] = runtime.string();
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    vars.emplace(var.substr(0, var.find('=')), var.substr(var.find('=') + 1));
  }
  std::vector<std::string> env_strings;
  for (const auto& [name, value] : vars)
    env_strings.push_back(name + "=" + value);
  std::vector<char*> envp, argv{const_cast<char*>(game.launcher.c_str())};
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string err_file =
      (runtime.parent_path() / (runtime.filename().string() + ".err")).string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY,
                                   0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY,
                                   0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Stopped out;
  const int spawned =
      posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    out.err = "cannot start the launcher";
    return out;
  }
  using clock = std::chrono::steady_clock;
  const auto started = clock::now();
  int status = 0;
  bool ended = false;
  // The launcher holds the signals as the first thing it does, then either
  // becomes the game, which holds them until it catches them, or waits for
  // its game in sigwaitinfo, which lets them through to itself while it
  // waits, with no handler. A launcher that catches SIGTERM instead has
  // let one end it unheard before then. A start that ends on its own first
  // (an error) is seen below.
  const auto holds = [pid] {
    if (has_term(pid, "SigBlk:")) return true;
    std::error_code error;
    const fs::path exe =
        fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (exe.filename() == "run") return has_term(pid, "SigCgt:");
    int child = 0;
    std::ifstream("/proc/" + std::to_string(pid) + "/task/" +
                  std::to_string(pid) + "/children") >>
        child;
    return child != 0 && !has_term(pid, "SigCgt:");
  };
  while (!(out.held = holds()) &&
         clock::now() - started < std::chrono::seconds(20)) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!ended) {
    std::this_thread::sleep_for(std::chrono::duration<double>(after));
    kill(pid, SIGTERM);
    const auto sent = clock::now();
    while (!(ended = waitpid(pid, &status, WNOHANG) == pid) &&
           clock::now() - sent < std::chrono::seconds(20)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  if (!ended) {
    out.lost = true;
    int child = 0;
    std::ifstream("/proc/" + std::to_string(pid) + "/task/" +
                  std::to_string(pid) + "/children") >>
        child;
    if (child > 0) kill(child, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  if (WIFEXITED(status)) out.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
  for (const auto& entry : fs::directory_iterator(runtime)) {
    out.left =
        out.left || entry.path().filename().string().starts_with("zindrel-");
  }
  std::ifstream read(err_file);
  out.err.assign(std::istreambuf_iterator<char>(read), {});
  return out;
}

TEST(Voices, ASigtermAtAnyMomentOfTheStartEndsTheGameWith0AndNoFolderLeft) {
  Installed game;
  // The three ways a game starts: the launcher becoming the game with the
  // default files or with a whole pack's, and the game in a folder of links.
  Installed::make_pack(game.players("whole"), {"countdown.ogg", "readme.txt"});
  Installed::make_pack(game.players("bare"), {});
  const std::vector<std::string> starts[] = {
      {}, {"--voice", "whole"}, {"--voice", "bare"}};
  // Spread over the start: the pack's check, the folder, the fork and exec,
  // the game's start-up before it listens, and its main menu.
  constexpr int kRuns = 50;
  constexpr int kAtOnce = 5;
  std::vector<Stopped> outcomes(kRuns);
  std::vector<std::thread> runners;
  for (int r = 0; r < kAtOnce; ++r) {
    runners.emplace_back([&, r] {
      for (int i = r; i < kRuns; i += kAtOnce) {
        outcomes[static_cast<std::size_t>(i)] =
            stop_early(game, starts[i % 3], 0.4 * i / kRuns,
                       game.top / ("run" + std::to_string(i)));
      }
    });
  }
  for (std::thread& t : runners) t.join();
  for (int i = 0; i < kRuns; ++i) {
    const Stopped& out = outcomes[static_cast<std::size_t>(i)];
    const std::string what = "start " + std::to_string(i % 3) + ", SIGTERM " +
                             std::to_string(400 * i / kRuns) + " ms in";
    EXPECT_TRUE(out.held) << what;
    EXPECT_FALSE(out.lost) << what;
    EXPECT_EQ(out.status, 0)
        << what << ", signal " << out.signal << ": " << out.err;
    EXPECT_FALSE(out.left) << what;
  }
}

// A recording whose headers and end are whole but one of whose pages in the
// middle is damaged: only a decode to its end finds it.
std::vector<std::uint8_t> damaged_midway() {
  std::vector<std::uint8_t> sound = testing::ogg_tone({.seconds = 20.0});
  std::vector<std::size_t> pages;
  for (std::size_t at = 0; at + 4 <= sound.size(); ++at) {
    if (std::equal(sound.begin() + static_cast<std::ptrdiff_t>(at),
                   sound.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                   "OggS")) {
      pages.push_back(at);
    }
  }
  // Two pages of headers, then sound: one in the middle of it.
  if (pages.size() < 6)
    throw std::runtime_error(std::to_string(pages.size()) + " pages");
  const std::size_t middle = pages.size() / 2;
  sound[(pages[middle] + pages[middle + 1]) / 2] ^= 0x5a;
  return sound;
}

TEST(Voices, AStartDecodesAPackOnceAndJudgesItAgainWhenItChanges) {
  Installed game;
  const std::vector<std::uint8_t> damaged = damaged_midway();
  // The premise: the cheap reading passes it, the decode does not.
  EXPECT_NO_THROW(check_playable(damaged, Depth::start, "exit.ogg"));
  EXPECT_THROW(check_playable(damaged, Depth::full, "exit.ogg"), Error);
  const auto pack_with = [](const std::vector<std::uint8_t>& exit) {
    std::map<std::string, std::vector<std::uint8_t>> sounds;
    for (std::string_view base : needed_recordings()) {
      sounds[std::string(base)] =
          base == "exit" ? exit : testing::fixture("tone.ogg");
    }
    return sounds;
  };
  const fs::path pack = game.players("midway");
  fs::create_directories(pack);
  const fs::path archive = pack / "sounds.dat";
  write_pack(archive, pack_with(damaged));
  const fs::path cache = game.cache;

  const auto start = [&](const fs::path& cache_home) {
    std::map<std::string, std::string> vars = game.env("midway");
    vars["XDG_CACHE_HOME"] = cache_home.string();
    return testing::run_process(game.launcher.string(), game.top.string(), vars,
                                1.5, 20);
  };
  const std::string refused =
      "zindrel: voice pack \"midway\" (" + pack.string() +
      ") cannot be played: exit.ogg in its sounds.dat: cannot decode the "
      "sound: ";
  const auto before = state_of(pack);
  // Judged by its decode, then by the verdict kept: the same either time,
  // before the game starts.
  for (int time = 0; time < 2; ++time) {
    const testing::Outcome out = start(cache);
    EXPECT_EQ(out.status, 1) << time;
    EXPECT_TRUE(out.err.starts_with(refused)) << time << ": " << out.err;
    EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
  }
  EXPECT_TRUE(fs::exists(cache / "zindrel/pack-verdicts"));
  EXPECT_EQ(state_of(pack), before) << "written beside the pack";

  // Mended, it plays; damaged again behind the same name and time, it is
  // refused again rather than played on the verdict of the mended one.
  const auto time = fs::last_write_time(archive);
  write_pack(archive, pack_with(testing::fixture("tone.ogg")));
  fs::last_write_time(archive, time);
  testing::Outcome out = start(cache);
  EXPECT_EQ(out.status, 0) << out.err;
  write_pack(archive, pack_with(damaged));
  fs::last_write_time(archive, time);
  out = start(cache);
  EXPECT_EQ(out.status, 1);
  EXPECT_TRUE(out.err.starts_with(refused)) << out.err;

  // A cache that cannot be written, or whose file is a FIFO that no one
  // writes to, changes nothing the player sees.
  std::ofstream(game.top / "not-a-folder") << "a file\n";
  const fs::path fifo_home = game.top / "fifo-cache";
  fs::create_directories(fifo_home / "zindrel");
  ASSERT_EQ(mkfifo((fifo_home / "zindrel/pack-verdicts").c_str(), 0600), 0);
  for (const fs::path& home : {game.top / "not-a-folder", fifo_home}) {
    out = start(home);
    EXPECT_EQ(out.status, 1) << home;
    EXPECT_TRUE(out.err.starts_with(refused)) << home << ": " << out.err;
    EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
  }
}

TEST(Voices, APackInTheWrongPlaceOrUnderANearMissNameSaysWhatToDo) {
  Installed game;
  const fs::path voices = game.players("");
  const auto archive = [&] {
    return testing::read_file((game.installed("es") / "sounds.dat").string());
  };
  const auto put = [](const fs::path& file,
                      const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  put(voices / "sounds.dat", archive());
  put(voices / "upper/Sounds.dat", archive());
  put(voices / "named/de.dat", archive());
  put(voices / "zipped/sounds.dat.zip", store_zip({{"sounds.dat", archive()}}));
  put(voices / "renamed/sounds.dat.zip", archive());
  put(voices / "nested/sounds/sounds.dat", archive());
  for (const char* ogg : {"enter.ogg", "exit.ogg", "c.ogg"})
    put(voices / "unpacked" / ogg, testing::fixture("tone.ogg"));
  fs::create_directories(voices / "empty");

  const auto cannot = [&](const std::string& voice) {
    return "zindrel: voice pack \"" + voice + "\" (" +
           game.players(voice).string() +
           ") cannot be played: it holds no "
           "sounds.dat";
  };
  const Refusal cases[] = {
      {"straight in voices/",
       {"--voice", "de"},
       "",
       "; " + (voices / "sounds.dat").string() +
           " is straight in the folder of voices, where a pack is a folder of "
           "its own: move it to " +
           (voices / "de/sounds.dat").string() + "\n"},
      {"in capitals",
       {"--voice", "upper"},
       "",
       cannot("upper") +
           ", but Sounds.dat: the name is sounds.dat, in small letters; rename "
           "it so\n"},
      {"named after the voice",
       {"--voice", "named"},
       "",
       cannot("named") +
           ", but de.dat: a pack's archive is always named sounds.dat; rename "
           "it so\n"},
      {"zipped again",
       {"--voice", "zipped"},
       "",
       cannot("zipped") +
           ", but sounds.dat.zip, which holds one: unzip it "
           "there (cd " +
           game.players("zipped").string() + " && unzip sounds.dat.zip)\n"},
      {"renamed",
       {"--voice", "renamed"},
       "",
       cannot("renamed") + ", but sounds.dat.zip, a ZIP archive: if it is the "
                           "pack's sounds.dat "
                           "under another name, rename it sounds.dat\n"},
      {"one folder down",
       {"--voice", "nested"},
       "",
       cannot("nested") + ", but one in sounds/: move " +
           game.players("nested").string() + "/sounds/sounds.dat up into " +
           game.players("nested").string() + "\n"},
      {"not packed",
       {"--voice", "unpacked"},
       "",
       cannot("unpacked") +
           ", but 3 recordings (.ogg) not yet packed: pack them into it with "
           "zindrel-soundpack pack " +
           game.players("unpacked").string() + " " +
           game.players("unpacked").string() + "/sounds.dat\n"},
      {"nothing",
       {"--voice", "empty"},
       "",
       cannot("empty") + ": a pack holds its recordings in " +
           game.players("empty").string() +
           "/sounds.dat, which zindrel-soundpack pack makes\n"},
  };
  for (const Refusal& r : cases) {
    const testing::Outcome out =
        testing::run_process(game.launcher.string(), game.top.string(),
                             game.env(r.env_voice), 0, 20, r.args);
    EXPECT_EQ(out.status, 1) << r.what;
    EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1)
        << r.what << ": " << out.err;
    EXPECT_TRUE(out.err.ends_with(r.needle)) << r.what << ": " << out.err;
  }
}

}  // namespace
}  // namespace zindrel
