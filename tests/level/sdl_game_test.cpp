// The game on the real SDL and mixer, under their dummy drivers.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "game/core/error.h"
#include "game/core/facts.h"
#include "game/input/input.h"
#include "game/level/level.h"
#include "game/platform/sdl/sdl_platform.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"
#include "tests/support/platform_wrapper.h"
#include "tests/support/push_key.h"
#include "tests/support/temp_dir.h"

namespace zindrel {
namespace {

using ::testing::HasSubstr;

using testing::push_key;

// The real platform with the draws fixed at their lowest value ("right" in
// "arrows") and a script that reacts, at every read of the event queue, to
// what has been played so far.
struct Scripted : testing::PlatformWrapper {
  using PlatformWrapper::PlatformWrapper;
  std::vector<Event> take_events() override {
    if (script) script();
    return PlatformWrapper::take_events();
  }
  void play_sound(int ch, std::span<const std::uint8_t> data,
                  int repeats) override {
    PlatformWrapper::play_sound(ch, data, repeats);
    if (ch == 4) ++effects;
  }
  void play_music(double at) override {
    PlatformWrapper::play_music(at);
    music_plays.push_back(at);
  }
  void halt_music() override {
    PlatformWrapper::halt_music();
    ++music_halts;
  }
  int random(int low, int) override { return low; }

  std::function<void()> script;
  int effects = 0;  // sounds started on channel 4
  std::vector<double> music_plays;
  int music_halts = 0;
};

// An easy "arrows" game's first announcement is ten sounds on channel 4.
constexpr int kAnnouncement = 10;

class SdlGame : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::write_tone_pack(dir.path() + "/sounds.dat", "tone-short.ogg");
    std::filesystem::copy_file(testing::fixture_path("countdown.ogg"),
                               dir.path() + "/countdown.ogg");
    ASSERT_EQ(chdir(dir.path().c_str()), 0);  // the game finds its track here
    sdl.open_audio(kAudioFormat);
    sdl.start_video();
    s.zf = Archive::open("sounds.dat");
    s.gametype = GameType::arrows;
  }
  void TearDown() override {
    std::error_code ignored;
    // Out of the folder before the TempDir removes it.
    std::filesystem::current_path(std::filesystem::temp_directory_path(),
                                  ignored);
  }
  // Presses Return once the first announcement has ended.
  bool start_when_announced(bool& pressed) {
    if (!pressed && os.effects == kAnnouncement && !sdl.playing(4)) {
      push_key(kReturn);
      pressed = true;
    }
    return pressed;
  }

  testing::TempDir dir;
  SdlPlatform sdl;
  Scripted os{sdl};
  State s{os};
};

TEST_F(SdlGame, ALevelIsPlayedOverTheCountdownTrackWhichHaltsWhenItIsDone) {
  bool started = false;
  int typed = 0;
  bool escaped = false;
  os.script = [&] {
    if (!start_when_announced(started)) return;
    if (!os.music_plays.empty() && typed < 2) {
      EXPECT_EQ(Mix_PlayingMusic(), 1);
      push_key(kRight);
      ++typed;
    }
    // Level 2's announcement has begun: Escape acts once it has ended.
    if (os.music_halts == 1 && os.effects > kAnnouncement + 8 && !escaped) {
      push_key(kEscape);
      escaped = true;
    }
  };
  const auto begun = std::chrono::steady_clock::now();
  game(s, Difficulty::easy, Replay::whole);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begun)
          .count();
  EXPECT_EQ(typed, 2);
  EXPECT_TRUE(escaped);
  EXPECT_EQ(os.music_plays, std::vector<double>{0});
  EXPECT_EQ(os.music_halts, 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  // Two announcements, the replay and the one-second pause.
  EXPECT_LT(took, 6.0);
}

TEST_F(SdlGame, EscapeInALevelLeavesTheTrackPlaying) {
  bool started = false;
  os.script = [&] {
    if (start_when_announced(started) && !os.music_plays.empty()) {
      push_key(kEscape);
      os.script = nullptr;
    }
  };
  game(s, Difficulty::easy, Replay::whole);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(os.music_halts, 0);
  sdl.halt_music();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlGame, AMissingTrackEndsTheGameAtTheFirstLevelStart) {
  std::filesystem::remove(dir.path() + "/countdown.ogg");
  bool started = false;
  os.script = [&] { start_when_announced(started); };
  EXPECT_THAT(
      testing::error_of([&] { game(s, Difficulty::easy, Replay::whole); }),
      HasSubstr("countdown.ogg"));
  EXPECT_TRUE(started);
}

TEST_F(SdlGame, TheTrackPlaysFromTheGivenPosition) {
  sdl.load_music("countdown.ogg");  // three seconds long
  sdl.set_music_volume(kFullVolume);
  EXPECT_EQ(Mix_VolumeMusic(-1), kFullVolume);
  sdl.play_music(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  sdl.halt_music();
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  sdl.load_music("countdown.ogg");  // replaces the one before
  sdl.play_music(2.6);
  const auto begun = std::chrono::steady_clock::now();
  while (Mix_PlayingMusic() == 1 &&
         std::chrono::steady_clock::now() - begun < std::chrono::seconds(3)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begun)
          .count();
  EXPECT_LT(took, 1.0);  // only the last 0.4 s were left
}

TEST_F(SdlGame, AMissingTrackFileIsAnErrorNamingIt) {
  EXPECT_THAT(
      testing::error_of([&] { sdl.load_music("nowhere/countdown.ogg"); }),
      HasSubstr("nowhere/countdown.ogg"));
}

TEST(SdlRandom, DrawsCoverTheClosedRangeAndNothingOutside) {
  SdlPlatform sdl;
  for (const auto& [low, high] :
       {std::pair{0, 3}, std::pair{0, 46}, std::pair{-2, 2}}) {
    std::map<int, int> seen;
    for (int i = 0; i < 200 * (high - low + 1); ++i)
      ++seen[sdl.random(low, high)];
    EXPECT_EQ(seen.begin()->first, low);
    EXPECT_EQ(seen.rbegin()->first, high);
    EXPECT_EQ(static_cast<int>(seen.size()), high - low + 1);
    for (const auto& [value, count] : seen) EXPECT_GT(count, 100) << value;
  }
  // Seeded from the machine: two platforms do not draw alike.
  SdlPlatform a, b;
  std::vector<int> da, db;
  for (int i = 0; i < 32; ++i) {
    da.push_back(a.random(0, 1000000));
    db.push_back(b.random(0, 1000000));
  }
  EXPECT_NE(da, db);
}

}  // namespace
}  // namespace zindrel
