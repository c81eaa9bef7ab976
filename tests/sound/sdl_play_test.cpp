// play on the real SDL mixer, under its dummy audio driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "game/platform/sdl_platform.h"
#include "game/sound/pack.h"
#include "game/sound/play.h"
#include "game/startup/error.h"
#include "game/startup/main.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"

namespace zindrel {
namespace {

using ::testing::HasSubstr;

using testing::read_file;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

class SdlPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string fixtures = ZINDREL_FIXTURES;
    const std::string path = testing::temp_dir() + "/sounds.dat";
    write_pack(path, {{"tone", read_file(fixtures + "/tone.ogg")},
                      {"blip", read_file(fixtures + "/tone-short.ogg")},
                      {"noise", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'}}});
    sdl.open_audio(kAudioFormat);
    sdl.start_video();  // the waits pump the event queue
    s.zf = Archive::open(path);
  }
  SdlPlatform sdl;
  State s{sdl};
};

TEST_F(SdlPlay, AWaitedSoundReturnsSoonAfterItsEnd) {
  const auto start = std::chrono::steady_clock::now();
  play(s, "sounds/tone.ogg", 3, 0, 1);
  const double took = seconds_since(start);
  // 0.3 s of sound, which the dummy driver consumes in 46 ms buffers: it
  // cannot end sooner than a buffer before its length. How much later it
  // ends is up to the scheduler, which promises nothing on a busy machine;
  // the bound only catches a wait that misses the end.
  EXPECT_GE(took, 0.3 - 0.046);
  EXPECT_LT(took, 0.3 + 1.0);
  EXPECT_FALSE(sdl.playing(3));
}

TEST_F(SdlPlay, ALoopedSoundKeepsItsChannelBusyForTwentyOnePlays) {
  const auto start = std::chrono::steady_clock::now();
  play(s, "blip", 4, 1, 0);
  EXPECT_TRUE(sdl.playing(4));
  EXPECT_EQ(sdl.volume(4), kFullVolume);
  while (sdl.playing(4)) sdl.wait(kNever, 4);
  const double took = seconds_since(start);
  EXPECT_GT(took, 21 * 0.05 - 0.05);
  EXPECT_LT(took, 21 * 0.05 + 0.15);
}

TEST_F(SdlPlay, ReplacingASoundManyTimesIsSafe) {
  for (int i = 0; i < 300; ++i) play(s, i % 2 ? "tone" : "blip", 2, 0, 0);
  EXPECT_TRUE(sdl.playing(2));
  sdl.halt(2);
  EXPECT_FALSE(sdl.playing(2));
}

TEST_F(SdlPlay, BytesThatAreNotAudioAreRefusedWithTheEntryName) {
  EXPECT_THAT(testing::error_of([&] { play(s, "noise", 4, 0, 0); }),
              HasSubstr("noise.dat: cannot decode"));
}

}  // namespace
}  // namespace zindrel
