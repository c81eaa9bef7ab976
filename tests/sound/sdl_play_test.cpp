// play on the real SDL mixer, under its dummy audio driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>

#include "game/core/error.h"
#include "game/core/facts.h"
#include "game/pack/load_sound.h"
#include "game/platform/sdl/sdl_platform.h"
#include "game/sound/play.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"
#include "tools/pack.h"

namespace zindrel {
namespace {

using ::testing::HasSubstr;

using testing::fixture;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

// The processor time this thread has used, in seconds: what its work costs,
// however many other processes share the machine.
double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) +
         static_cast<double>(now.tv_nsec) / 1e9;
}

class SdlPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::uint8_t> tone = fixture("tone.ogg");
    std::vector<std::uint8_t> cut_in_headers = tone, cut_in_audio = tone;
    cut_in_headers.resize(tone.size() / 2);
    cut_in_audio.resize(tone.size() - 200);
    sdl.open_audio(kAudioFormat);
    sdl.start_video();  // the waits pump the event queue
    s.zf = Archive::open_bytes(
        pack_bytes({{"tone", tone},
                    {"blip", fixture("tone-short.ogg")},
                    {"silent", fixture("silent.ogg")},
                    {"noise", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'}},
                    {"cut-in-headers", cut_in_headers},
                    {"cut-in-audio", cut_in_audio}}),
        "sounds.dat");
  }
  SdlPlatform sdl;
  State s{sdl};
};

TEST_F(SdlPlay, AWaitedSoundReturnsSoonAfterItsEnd) {
  const auto start = std::chrono::steady_clock::now();
  play(s, "sounds/tone.ogg", 3, Repeat::once, Wait::until_silent);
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
  play(s, "blip", 4, Repeat::looped, Wait::none);
  EXPECT_TRUE(sdl.playing(4));
  EXPECT_EQ(sdl.volume(4), kFullVolume);
  while (sdl.playing(4)) sdl.wait(kNever, 4);
  const double took = seconds_since(start);
  EXPECT_GT(took, 21 * 0.05 - 0.05);
  EXPECT_LT(took, 21 * 0.05 + 0.15);
}

TEST_F(SdlPlay, ReplacingASoundManyTimesIsSafe) {
  for (int i = 0; i < 300; ++i)
    play(s, i % 2 ? "tone" : "blip", 2, Repeat::once, Wait::none);
  EXPECT_TRUE(sdl.playing(2));
  sdl.halt(2);
  EXPECT_FALSE(sdl.playing(2));
}

TEST_F(SdlPlay, BytesThatAreNotAudioAreRefusedWithTheEntryName) {
  EXPECT_THAT(
      testing::error_of([&] { play(s, "noise", 4, Repeat::once, Wait::none); }),
      HasSubstr("noise.dat: cannot decode"));
}

TEST_F(SdlPlay, ARecordingWithoutSamplesIsSilenceThatEndsAtOnce) {
  play(s, "tone", 4, Repeat::once, Wait::none);
  const auto start = std::chrono::steady_clock::now();
  play(s, "silent", 4, Repeat::looped,
       Wait::until_silent);  // looped and waited for: still at once
  EXPECT_LT(seconds_since(start), 0.1);
  EXPECT_FALSE(sdl.playing(4));  // and it cut the tone off
}

TEST_F(SdlPlay, ACutRecordingIsRefusedAsIncompleteWithTheEntryName) {
  for (const char* cut : {"cut-in-headers", "cut-in-audio"}) {
    EXPECT_EQ(
        testing::error_of([&] { play(s, cut, 4, Repeat::once, Wait::none); }),
        std::string("sounds.dat: entry ") + cut +
            ".dat: the recording is incomplete: its Ogg stream is cut "
            "short");
  }
}

TEST_F(SdlPlay, TheWorstEntryUnderTheBoundPlaysSoonAndOnePastItIsRefused) {
  // A whole recording padded with zeros up to the bound, and past it.
  std::vector<std::uint8_t> padded = fixture("tone.ogg"), overlong = padded;
  padded.resize(kMaxEntryBytes, 0);
  overlong.resize(kMaxEntryBytes + 1, 0);
  s.zf = Archive::open_bytes(
      pack_bytes({{"padded", padded}, {"overlong", overlong}}), "sounds.dat");
  // Inflating and decoding happen on this thread. Some tens of milliseconds
  // on a quiet machine; the bound is what keeps it there (64 MiB of padding
  // took over four seconds). Processor time, not the clock on the wall, so
  // that a loaded machine does not fail it.
  const double start = thread_seconds();
  play(s, "padded", 4, Repeat::once, Wait::none);
  EXPECT_LT(thread_seconds() - start, 1.0);
  EXPECT_TRUE(sdl.playing(4));
  EXPECT_EQ(testing::error_of(
                [&] { play(s, "overlong", 4, Repeat::once, Wait::none); }),
            "sounds.dat: entry overlong.dat: inflates past any sane size");
}

}  // namespace
}  // namespace zindrel
