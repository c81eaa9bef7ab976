// play on the scripted platform: channels, repeats, gains and the wait.
#include "game/sound/play.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/error.h"
#include "game/input/input.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"

namespace zindrel {
namespace {

using ::testing::HasSubstr;

using testing::Rig;

TEST(Play, StartsTheNamedRecordingOnItsChannelOnceOrTwentyOneTimes) {
  Rig rig;
  play(rig.s, "sounds/intro.ogg", 1, Repeat::looped, Wait::none);
  play(rig.s, "thanks.ogg", 4, Repeat::once, Wait::none);
  play(rig.s, "enter", 2, Repeat::looped, Wait::none);
  ASSERT_EQ(rig.os.starts.size(), 3u);
  const std::tuple<int, const char*, int> expected[] = {
      {1, "intro", 20}, {4, "thanks", 0}, {2, "enter", 20}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rig.os.starts[i].channel, std::get<0>(expected[i]));
    EXPECT_EQ(rig.os.starts[i].sound, std::get<1>(expected[i]));
    EXPECT_EQ(rig.os.starts[i].repeats, std::get<2>(expected[i]));
  }
  // Neither call waited: no time passed.
  EXPECT_EQ(rig.os.starts.back().time, rig.os.starts.front().time);
}

TEST(Play, SetsTheGainsOfItsPanAndFullVolume) {
  const std::tuple<double, int, int> cases[] = {
      {0.0, 255, 255}, {0.5, 128, 255}, {-0.25, 255, 191},
      {1.0, 0, 255},   {-1.0, 255, 0},  {3.0, 0, 255}};
  for (const auto& [pan, left, right] : cases) {
    Rig rig;
    rig.os.set_volume(1, 20);
    play(rig.s, "menumusic", 1, Repeat::once, Wait::none, pan);
    EXPECT_EQ(rig.os.channel[1].left, left) << pan;
    EXPECT_EQ(rig.os.channel[1].right, right) << pan;
    EXPECT_EQ(rig.os.channel[1].volume, kFullVolume) << pan;
  }
}

TEST(Play, WaitReturnsAtTheEndOfTheSoundAndKeepsTheLastKey) {
  Rig rig({{"thanks", 2.0}});
  const double start = rig.os.clock;
  rig.os.press(start + 0.5, kUp);
  rig.os.press(start + 1.0, kDown);
  play(rig.s, "thanks.ogg", 4, Repeat::once, Wait::until_silent);
  EXPECT_GE(rig.os.clock, start + 2.0);
  EXPECT_LT(rig.os.clock, start + 2.0 + 0.011);
  EXPECT_EQ(rig.s.keypress, kDown);  // recorded by piggy, never consumed
}

TEST(Play, WaitOnALoopLastsAllTwentyOnePlays) {
  Rig rig({{"menumusic", 2.0}});
  const double start = rig.os.clock;
  play(rig.s, "menumusic", 1, Repeat::looped, Wait::until_silent);
  EXPECT_NEAR(rig.os.clock - start, 42.0, 0.011);
}

TEST(Play, WaitEndsTheProcessOnAClose) {
  Rig rig({{"thanks", 2.0}});
  rig.os.quit(rig.os.clock + 0.5);
  EXPECT_THROW(play(rig.s, "thanks", 4, Repeat::once, Wait::until_silent),
               Exit);
  EXPECT_LT(rig.os.clock, rig.os.starts[0].time + 0.52);
}

TEST(Play, ANewSoundCutsOffTheOldOneWhichIsReleased) {
  Rig rig({{"thanks", 5.0}});
  play(rig.s, "thanks", 4, Repeat::once, Wait::none);
  play(rig.s, "wrong", 4, Repeat::once, Wait::none);
  EXPECT_EQ(rig.os.channel[4].sound, "wrong");
  EXPECT_EQ(rig.os.released, 1);
  play(rig.s, "enter", 3, Repeat::once,
       Wait::until_silent);  // waited for: released once it ends
  EXPECT_EQ(rig.os.released, 2);
}

TEST(Play, RefusesWhatItCannotPlay) {
  struct Case {
    const char* sound;
    int channel;
    const char* message;
  };
  const Case cases[] = {
      {"enter", 8, "channel 8"},
      {"enter", -1, "channel -1"},
      {"nosuchsound", 4, "nosuchsound.dat: not in the archive"},
  };
  for (const Case& c : cases) {
    Rig rig;
    EXPECT_THAT(testing::error_of([&] {
                  play(rig.s, c.sound, c.channel, Repeat::once, Wait::none);
                }),
                HasSubstr(c.message));
    EXPECT_TRUE(rig.os.starts.empty());
  }
  Rig closed;
  closed.s.zf.reset();
  EXPECT_THROW(play(closed.s, "enter", 4, Repeat::once, Wait::none), Error);
}

}  // namespace
}  // namespace zindrel
