// The built program as a process: how it ends, on good and bad input.
#include "tests/support/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "game/pack/inflate.h"
#include "tests/support/packs.h"
#include "tests/support/temp_dir.h"
#include "tools/pack.h"

namespace zindrel {
namespace {

using testing::fixture;
using testing::Outcome;
using testing::read_file;
using testing::run_process;
using testing::TempDir;
using testing::write_file;
using testing::write_tone_pack;

const std::map<std::string, std::string> kDummy = {
    {"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}};

std::vector<std::uint8_t> tone() { return fixture("tone.ogg"); }

Outcome run_in(const std::string& folder,
               const std::map<std::string, std::string>& env = kDummy,
               double term_after = 0) {
  return run_process(ZINDREL_RUN, folder, env, term_after, 20);
}

// Only one line, and no crash.
void expect_clean_failure(const Outcome& out, const std::string& needle,
                          const std::string& what) {
  EXPECT_FALSE(out.timed_out) << what;
  EXPECT_EQ(out.signal, 0) << what;
  EXPECT_EQ(out.status, 1) << what;
  EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1)
      << what << ": " << out.err;
  EXPECT_NE(out.err.find(needle), std::string::npos) << what << ": " << out.err;
}

TEST(Process, ACloseRequestEndsItWithZero) {
  const TempDir dir;
  // Every recording: the close comes in the main menu, after the intro.
  write_tone_pack(dir.path() + "/sounds.dat", "tone.ogg");
  Outcome out = run_in(dir.path(), kDummy, 1.0);
  EXPECT_FALSE(out.timed_out);
  EXPECT_EQ(out.signal, 0);
  EXPECT_EQ(out.status, 0) << out.err;
}

TEST(Process, StartedWithoutTheArchiveItFailsOnceTheWindowIsOpen) {
  // The archive is opened by the main menu, after start-up: the message
  // names it, not the window or the sound output.
  const TempDir empty;
  expect_clean_failure(run_in(empty.path()), "sounds.dat: cannot open",
                       "no sounds.dat");
}

// A display number that no X server of this machine holds.
std::string unanswered_display() {
  for (int n = 2000 + getpid() % 1000;; ++n) {
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
      return ":" + std::to_string(n);
    }
  }
}

TEST(Process, WithoutADisplayOrSoundItSaysWhichInOneLineOfItsOwn) {
  // With no display SDL would fall back to an offscreen window: the game
  // would run unseen, deaf to keys, until a signal. Empty values count as
  // unset to SDL. Without a runtime folder, the Wayland library that SDL
  // tries writes a line of its own, which the player must not get.
  const TempDir dir;
  const std::string display = unanswered_display();
  const struct {
    const char* what;
    std::map<std::string, std::string> env;
    std::string line;
  } cases[] = {
      {"no display",
       {{"SDL_AUDIODRIVER", "dummy"},
        {"SDL_VIDEODRIVER", ""},
        {"DISPLAY", ""},
        {"WAYLAND_DISPLAY", ""},
        {"XDG_RUNTIME_DIR", ""}},
       "zindrel: cannot open the window, which takes the game's keys: no "
       "display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
       "start Zindrel from a desktop session (or set DISPLAY)\n"},
      {"a display that does not answer",
       {{"SDL_AUDIODRIVER", "dummy"},
        {"SDL_VIDEODRIVER", ""},
        {"DISPLAY", display},
        {"WAYLAND_DISPLAY", ""},
        {"XDG_RUNTIME_DIR", ""}},
       "zindrel: cannot open the window, which takes the game's keys: the "
       "display DISPLAY=" +
           display +
           " does not answer (no display server runs there, or it lets no one "
           "else in); start Zindrel from the desktop session on it, or name a "
           "display that answers\n"},
      {"no display and no sound",
       {{"SDL_AUDIODRIVER", "nonexistent"},
        {"SDL_VIDEODRIVER", ""},
        {"DISPLAY", ""},
        {"WAYLAND_DISPLAY", ""},
        {"XDG_RUNTIME_DIR", ""}},
       "; nor is there a display for the window (neither DISPLAY nor "
       "WAYLAND_DISPLAY is set): start Zindrel from a desktop session\n"},
  };
  for (const auto& c : cases) {
    const Outcome out = run_in(dir.path(), c.env);
    expect_clean_failure(out, c.line, c.what);
    EXPECT_TRUE(out.err.starts_with("zindrel: ")) << c.what << ": " << out.err;
  }
}

TEST(Process, WithoutASoundDeviceItFailsBeforeAnyWindow) {
  std::map<std::string, std::string> env = kDummy;
  env["SDL_AUDIODRIVER"] = "nonexistent";
  env["SDL_VIDEODRIVER"] = "nonexistent";  // a window would fail louder
  const TempDir empty;
  expect_clean_failure(run_in(empty.path(), env), "the sound output",
                       "no sound device");
}

// Flips the bits of one byte of `bytes` that lies inside `part`.
void damage(std::vector<std::uint8_t>& bytes,
            const std::vector<std::uint8_t>& part) {
  auto at = std::search(bytes.begin(), bytes.end(), part.begin(), part.end());
  ASSERT_NE(at, bytes.end());
  at[static_cast<long>(part.size() / 2)] ^= 0xff;
}

// Marks every entry as encrypted, in its local and its central header.
void encrypt(std::vector<std::uint8_t>& bytes) {
  for (size_t i = 0; i + 10 < bytes.size(); ++i) {
    if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 3 &&
        bytes[i + 3] == 4)
      bytes[i + 6] |= 1;
    if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 &&
        bytes[i + 3] == 2)
      bytes[i + 8] |= 1;
  }
}

TEST(Process, ABadArchiveEndsItWithOneLineThatSaysWhatIsWrong) {
  const std::vector<std::uint8_t> zlib_tone = deflate_zlib(tone());
  std::vector<std::uint8_t> wrong_check = zlib_tone;
  wrong_check.back() ^= 0x01;  // the Adler-32 value
  const std::vector<std::uint8_t> cut(
      zlib_tone.begin(),
      zlib_tone.begin() + static_cast<std::ptrdiff_t>(zlib_tone.size() / 2));
  const std::string text = "not a sound";

  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"not a ZIP",
       [](auto p) {
         write_file(p, {'h', 'e', 'l', 'l', 'o'});
       },
       "sounds.dat: cannot open the sound archive"},
      {"empty file", [](auto p) { write_file(p, {}); }, "sounds.dat"},
      {"truncated archive",
       [&](auto p) {
         write_pack(p, {{"intro", tone()}});
         std::vector<std::uint8_t> b = read_file(p);
         b.resize(b.size() / 2);
         write_file(p, b);
       },
       "sounds.dat: cannot open the sound archive"},
      {"a folder", [](auto p) { std::filesystem::create_directory(p); },
       "sounds.dat: cannot open the sound archive: is a folder, not a file"},
      {"a FIFO", [](auto p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "sounds.dat: cannot open the sound archive: is a FIFO, not a regular "
       "file"},
      {"a symlink loop",
       [](auto p) { std::filesystem::create_symlink("sounds.dat", p); },
       "sounds.dat: cannot open the sound archive: is a symlink loop"},
      {"missing entry",
       [&](auto p) {
         write_pack(p, {{"outro", tone()}});
       },
       "entry intro.dat: not in the archive"},
      {"CRC mismatch",
       [&](auto p) {
         write_file(p, store_zip({{"intro.dat", zlib_tone}}));
         std::vector<std::uint8_t> b = read_file(p);
         damage(b, zlib_tone);
         write_file(p, b);
       },
       "entry intro.dat: CRC error"},
      {"encrypted entry",
       [&](auto p) {
         write_file(p, store_zip({{"intro.dat", zlib_tone}}));
         std::vector<std::uint8_t> b = read_file(p);
         encrypt(b);
         write_file(p, b);
       },
       "entry intro.dat: is encrypted"},
      {"not a zlib stream",
       [&](auto p) {
         write_file(p, store_zip({{"intro.dat", tone()}}));
       },
       "entry intro.dat: is not a valid zlib stream"},
      {"truncated zlib stream",
       [&](auto p) {
         write_file(p, store_zip({{"intro.dat", cut}}));
       },
       "entry intro.dat: zlib stream is truncated"},
      {"wrong Adler-32",
       [&](auto p) {
         write_file(p, store_zip({{"intro.dat", wrong_check}}));
       },
       "entry intro.dat: is not a valid zlib stream"},
      {"not audio",
       [&](auto p) {
         write_pack(p, {{"intro", {text.begin(), text.end()}}});
       },
       "entry intro.dat: cannot decode the sound"},
  };
  for (const Case& c : cases) {
    const TempDir dir;
    c.make(dir.path() + "/sounds.dat");
    expect_clean_failure(run_in(dir.path()), c.says, c.what);
  }
}

}  // namespace
}  // namespace zindrel
