// The real platform's wait, on SDL's dummy drivers: what ends it.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "game/core/facts.h"
#include "game/input/input.h"
#include "game/platform/sdl/sdl_platform.h"
#include "game/sound/play.h"
#include "tests/support/packs.h"
#include "tests/support/temp_dir.h"
#include "tools/pack.h"

namespace zindrel {
namespace {

class SdlWait : public ::testing::Test {
 protected:
  void SetUp() override {
    sdl.open_audio(kAudioFormat);
    sdl.start_video();
  }
  void push(Uint8 type, int sym = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
  }
  SdlPlatform sdl;
};

TEST_F(SdlWait, APendingEventEndsAWaitButOnlyACloseEndsAPause) {
  push(SDL_KEYDOWN, kReturn);
  const double start = sdl.now();
  sdl.wait(start + 5.0, kNoChannel);
  EXPECT_LT(sdl.now() - start, 0.5);
  // The key stays queued through a pause, which runs to its deadline.
  while (sdl.now() < start + 0.2) EXPECT_FALSE(sdl.wait_for_quit(start + 0.2));
  push(SDL_QUIT);
  EXPECT_TRUE(sdl.wait_for_quit(sdl.now() + 5.0));  // pending already
  const std::vector<Event> events = sdl.take_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].sym, kReturn);
  EXPECT_EQ(events[1].type, kQuitEvent);
}

TEST_F(SdlWait, TheEndOfTheWatchedSoundEndsAWait) {
  const testing::TempDir dir;
  const std::string path = dir.path() + "/sounds.dat";
  write_pack(path, {{"tone", testing::fixture("tone.ogg")}});
  State s{sdl};
  s.zf = Archive::open(path);
  const double start = sdl.now();
  play(s, "tone", 3, Repeat::once, Wait::none);  // 0.3 s
  while (sdl.playing(3)) sdl.wait(kNever, 3);
  EXPECT_GE(sdl.now() - start, 0.3 - 0.046);  // a buffer's slack
}

TEST_F(SdlWait, SigtermBecomesACloseRequestThatEndsAPause) {
  std::thread signaller([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(getpid(), SIGTERM);
  });
  // Without a window, a wait returns after each short step.
  const double start = sdl.now();
  bool quit = false;
  while (!quit && sdl.now() < start + 5.0)
    quit = sdl.wait_for_quit(start + 5.0);
  signaller.join();
  EXPECT_TRUE(quit);
  EXPECT_LT(sdl.now() - start, 1.0);
  const std::vector<Event> events = sdl.take_events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, kQuitEvent);
}

}  // namespace
}  // namespace zindrel
