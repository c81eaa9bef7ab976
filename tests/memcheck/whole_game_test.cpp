// The whole game on the real SDL and mixer, from the main menu through a
// game to "exit", played by a scripted player; run under memcheck (and
// under the sanitizers in their build).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "game/core/error.h"
#include "game/core/facts.h"
#include "game/input/input.h"
#include "game/level/level.h"
#include "game/menus/menus.h"
#include "game/platform/sdl/sdl_platform.h"
#include "tests/support/packs.h"
#include "tests/support/platform_wrapper.h"
#include "tests/support/push_key.h"
#include "tests/support/temp_dir.h"

namespace zindrel {
namespace {

constexpr int kLostAtLevel = 3;
constexpr double kReturnEvery = 0.25;  // seconds between the player's Returns

using testing::push_key;

// Down, down and Return in the main menu: "exit".
const std::vector<int> kToExit = {kDown, kDown, kReturn};

// The real platform, with every draw at its lowest ("right" in "arrows"),
// and a player who answers through SDL's own event queue: Return until a
// level's countdown starts (which takes the first item of every menu on the
// way: "play", "arrows", "easy", "playhole"), then one key per read of the
// queue, the right ones for levels 1 and 2 and a wrong one in level 3; once
// the main menu is back, down, down and Return, one per read.
struct Player : testing::PlatformWrapper {
  using PlatformWrapper::PlatformWrapper;
  std::vector<Event> take_events() override {
    if (!done) {
      act();
    } else if (back_in_menu && leaving < kToExit.size()) {
      push_key(kToExit[leaving++]);
    }
    return PlatformWrapper::take_events();
  }
  // Only a menu loops its music on channel 1.
  void play_sound(int ch, std::span<const std::uint8_t> data,
                  int repeats) override {
    PlatformWrapper::play_sound(ch, data, repeats);
    if (ch == 1 && repeats > 0) {
      ++menus;
      if (done) back_in_menu = true;
    }
  }
  void play_music(double at) override {
    PlatformWrapper::play_music(at);
    ++levels;
    typed = 0;
  }
  void halt_music() override {
    PlatformWrapper::halt_music();
    ++halts;
  }
  int random(int low, int) override { return low; }

  void act() {
    const bool in_level = levels > halts;
    if (!in_level) {
      if (inner_.now() - last_return >= kReturnEvery) {
        push_key(kReturn);
        last_return = inner_.now();
      }
    } else if (levels == kLostAtLevel) {
      push_key(kLeft);
      done = true;
    } else if (typed < 2 * levels) {
      push_key(kRight);
      ++typed;
      ++right;
    }
  }

  int levels = 0;  // countdowns started
  int halts = 0;   // countdowns halted
  int typed = 0;   // keys typed in this level
  int right = 0;   // right keys typed in all
  bool done = false;
  double last_return = 0;
  int menus = 0;              // menus offered
  bool back_in_menu = false;  // a menu offered after the lost game
  size_t leaving = 0;         // keys of kToExit pushed
};

TEST(WholeGame, FromTheMainMenuTwoLevelsPassedOneLostThenExit) {
  const testing::TempDir scratch;
  const std::string& dir = scratch.path();
  testing::write_tone_pack(dir + "/sounds.dat", "tone-short.ogg");
  std::filesystem::copy_file(testing::fixture_path("countdown.ogg"),
                             dir + "/countdown.ogg");
  ASSERT_EQ(chdir(dir.c_str()), 0);  // the game finds its track here

  SdlPlatform sdl;
  Player os{sdl};
  State s{os};
  sdl.open_audio(kAudioFormat);
  sdl.start_video();
  std::optional<int> status;
  try {
    mainmenu(s);
  } catch (const Exit& exit) {
    status = exit.status;
  }

  EXPECT_EQ(status, 0);
  EXPECT_FALSE(s.zf);  // "exit" closed the archive
  // The main menu, the three before the game, the main menu again.
  EXPECT_EQ(os.menus, 5);
  EXPECT_EQ(os.leaving, kToExit.size());
  EXPECT_EQ(s.gametype, GameType::arrows);
  EXPECT_TRUE(os.done);
  EXPECT_EQ(os.levels, kLostAtLevel);
  EXPECT_EQ(os.halts, kLostAtLevel);  // two levels done, then the wrong key
  EXPECT_EQ(os.right, 2 + 4);
  sdl.shut_down();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
}

}  // namespace
}  // namespace zindrel
