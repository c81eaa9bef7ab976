// Spoken numbers and interruptible sound lists on the scripted platform.
#include "game/sound/sequence.h"

#include <gtest/gtest.h>

#include "game/input/input.h"
#include "tests/support/packs.h"

namespace zindrel {
namespace {

using testing::Rig;
using Words = std::vector<std::string>;

TEST(PlayNumbers, SaysThePacksOwnWholeNumbers) {
  Rig english;
  EXPECT_TRUE(whole_numbers(english.s).empty());
  Rig spanish({{"45", 0.5}, {"100", 0.5}});
  EXPECT_EQ(whole_numbers(spanish.s), (std::set<int>{45, 100}));
  playnumbers(spanish.s, 45);
  playnumbers(spanish.s, 46);
  EXPECT_EQ(spanish.os.heard(3), (Words{"45", "40", "6"}));
}

struct Sequence : ::testing::Test {
  Rig rig;
  const Words five = {"thisislevel.ogg", "1", "youhave", "20", "seconds.ogg"};
};

TEST_F(Sequence, PlaysItemsBackToBackOnChannelFourAndEndsSilent) {
  const double start = rig.os.clock;
  playsequence(rig.s, five);
  EXPECT_EQ(rig.os.heard(4),
            (Words{"thisislevel", "1", "youhave", "20", "seconds"}));
  for (std::size_t i = 1; i < rig.os.starts.size(); ++i) {
    const double gap = rig.os.starts[i].time - rig.os.starts[i - 1].time;
    EXPECT_GE(gap, 0.5);
    EXPECT_LT(gap, 0.5 + kSequencePoll + 0.001);
  }
  EXPECT_LT(rig.os.clock, start + 5 * 0.6 + 0.001);
  EXPECT_FALSE(rig.os.playing(4));
}

TEST_F(Sequence, AnEmptyListReturnsWithoutReadingEvents) {
  int polls = 0;
  rig.os.on_poll = [&](testing::FakePlatform&) { ++polls; };
  rig.os.press(rig.os.clock, kReturn);
  playsequence(rig.s, {});
  EXPECT_EQ(polls, 0);
  EXPECT_TRUE(rig.os.starts.empty());
}

TEST_F(Sequence, ReturnOrSpaceStopsItAndIsUsedUp) {
  for (int key : {kReturn, kSpace}) {
    Rig fresh;
    fresh.os.press(fresh.os.clock + 1.25, key);  // during the third item
    playsequence(fresh.s, five);
    EXPECT_EQ(fresh.os.heard(4), (Words{"thisislevel", "1", "youhave"})) << key;
    EXPECT_EQ(fresh.s.keypress, 0) << key;
    EXPECT_FALSE(fresh.os.playing(4)) << key;
    EXPECT_EQ(fresh.os.calls.back(), "halt 4") << key;
    EXPECT_LT(fresh.os.clock, fresh.os.starts[0].time + 1.25 + kSequencePoll);
  }
}

TEST_F(Sequence, AKeyRecordedBeforehandStopsItAtTheFirstPoll) {
  rig.s.keypress = kSpace;
  playsequence(rig.s, five);
  EXPECT_EQ(rig.os.heard(4), Words{"thisislevel"});
  EXPECT_EQ(rig.s.keypress, 0);
}

TEST_F(Sequence, OtherKeysPlayOnAndStayRecorded) {
  rig.os.press(rig.os.clock + 0.7, kEscape);
  // A Return replaced by a newer key in the same poll does not stop it.
  rig.os.press(rig.os.clock + 1.21, kReturn);
  rig.os.press(rig.os.clock + 1.22, kUp);
  playsequence(rig.s, five);
  EXPECT_EQ(rig.os.heard(4).size(), 5u);
  EXPECT_EQ(rig.s.keypress, kUp);
}

TEST(PlayNumbers, WaitsForEachWordOnChannelThreeAndCannotBeStopped) {
  Rig rig(
      {{"and", 0.5}});  // an optional recording: only numbers above 100 use it
  rig.os.press(rig.os.clock + 0.2, kReturn);
  playnumbers(rig.s, 345);
  EXPECT_EQ(rig.os.heard(3), (Words{"3", "hundred", "and", "40", "5"}));
  EXPECT_TRUE(rig.os.heard(4).empty());
  for (std::size_t i = 1; i < rig.os.starts.size(); ++i) {
    EXPECT_NEAR(rig.os.starts[i].time - rig.os.starts[i - 1].time, 0.5, 0.011);
  }
  EXPECT_FALSE(rig.os.playing(3));
  EXPECT_EQ(rig.s.keypress, kReturn);
}

}  // namespace
}  // namespace zindrel
