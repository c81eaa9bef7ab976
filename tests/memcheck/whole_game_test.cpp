// A whole game on the real SDL and mixer, played by a scripted player; run
// under memcheck (and under the sanitizers in their build).
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <unistd.h>

#include <filesystem>

#include "game/input/input.h"
#include "game/level/level.h"
#include "game/platform/sdl_platform.h"
#include "game/sound/pack.h"
#include "game/sound/recordings.h"
#include "game/startup/main.h"
#include "tests/support/packs.h"
#include "tests/support/platform_wrapper.h"

namespace zindrel {
namespace {

constexpr int kLostAtLevel = 3;
constexpr double kReturnEvery = 0.25;  // seconds between the player's Returns

void push_key(int sym) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = static_cast<SDLKey>(sym);
  SDL_PushEvent(&event);
}

// The real platform, with every draw at its lowest ("right" in "arrows"),
// and a player who answers through SDL's own event queue: Return until a
// level's countdown starts, then one key per read of the queue, the right
// ones for levels 1 and 2 and a wrong one in level 3.
struct Player : testing::PlatformWrapper {
  using PlatformWrapper::PlatformWrapper;
  std::vector<Event> take_events() override {
    if (!done) act();
    return PlatformWrapper::take_events();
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
};

TEST(WholeGame, TwoLevelsPassedThenLostOnAWrongKey) {
  const std::string dir = testing::temp_dir();
  const std::string fixtures = ZINDREL_FIXTURES;
  const auto blip = testing::read_file(fixtures + "/tone-short.ogg");
  std::map<std::string, std::vector<std::uint8_t>> sounds;
  for (std::string_view name : needed_recordings()) {
    sounds[std::string(name)] = blip;
  }
  write_pack(dir + "/sounds.dat", sounds);
  std::filesystem::copy_file(fixtures + "/countdown.ogg", dir + "/countdown.ogg");
  ASSERT_EQ(chdir(dir.c_str()), 0);  // the game finds its track here

  SdlPlatform sdl;
  Player os{sdl};
  State s{os};
  sdl.open_audio(kAudioFormat);
  sdl.start_video();
  s.zf = Archive::open("sounds.dat");
  s.gametype = "arrows";
  game(s, 1, 1);

  EXPECT_TRUE(os.done);
  EXPECT_EQ(os.levels, kLostAtLevel);
  EXPECT_EQ(os.halts, kLostAtLevel);  // two levels done, then the wrong key
  EXPECT_EQ(os.right, 2 + 4);
  s.zf.reset();
  sdl.shut_down();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zindrel
