// Spoken numbers and interruptible sound lists on the scripted platform.
#include <gtest/gtest.h>

#include "game/input/input.h"
#include "game/sound/sequence.h"
#include "tests/support/packs.h"

namespace zindrel {
namespace {

using testing::Rig;
using Words = std::vector<std::string>;

TEST(GetNumbers, SpeaksEachNumberInItsWords) {
  const std::pair<int, Words> cases[] = {
      {0, {"0"}},
      {7, {"7"}},
      {13, {"13"}},
      {20, {"20"}},
      {21, {"20", "1"}},
      {45, {"40", "5"}},
      {60, {"60"}},
      {90, {"90"}},
      {99, {"90", "9"}},
      {100, {"1", "hundred"}},
      {101, {"1", "hundred", "and", "1"}},
      {115, {"1", "hundred", "and", "15"}},
      {120, {"1", "hundred", "and", "20"}},
      {200, {"2", "hundred"}},
      {345, {"3", "hundred", "and", "40", "5"}},
      {999, {"9", "hundred", "and", "90", "9"}},
      {1000, {"1", "thousand"}},
      {1005, {"1", "thousand", "and", "5"}},
      {2300, {"2", "thousand", "3", "hundred"}},
      {12019, {"12", "thousand", "and", "19"}},
      {999999, {"9", "hundred", "and", "90", "9", "thousand", "9", "hundred",
                "and", "90", "9"}},
      {-3, {"-3"}},
      {-250, {"-250"}},
      {1000000, {"1000000"}},
  };
  for (const auto& [number, words] : cases) {
    EXPECT_EQ(getnumbers(number), words) << number;
  }
}

TEST(GetNumbers, APackWithWholeNumbersSaysEachAsOneWord) {
  std::set<int> all = {100};
  for (int n = 21; n < 100; ++n) all.insert(n);
  const std::set<int> only45 = {45};
  // Members that are not whole-number recordings change nothing.
  const std::set<int> strays = {7, 30, 150, 1000};
  const struct {
    const std::set<int>& whole;
    int number;
    Words words;
  } cases[] = {
      {all, 21, {"21"}},
      {all, 45, {"45"}},
      {all, 99, {"99"}},
      {all, 100, {"100"}},
      {all, 7, {"7"}},
      {all, 20, {"20"}},
      {all, 60, {"60"}},
      {all, 145, {"1", "hundred", "and", "45"}},
      {all, 2045, {"2", "thousand", "and", "45"}},
      {all, 45045, {"45", "thousand", "and", "45"}},
      {only45, 45, {"45"}},
      {only45, 46, {"40", "6"}},
      {only45, 100, {"1", "hundred"}},
      {strays, 7, {"7"}},
      {strays, 35, {"30", "5"}},
      {strays, 150, {"1", "hundred", "and", "50"}},
      {strays, 1000, {"1", "thousand"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getnumbers(c.number, c.whole), c.words) << c.number;
  }
}

TEST(GetNumbers, WholeNumbersAreTheEntriesFrom21To99AndHundred) {
  const std::vector<std::string> entries = {
      "45.dat", "21.dat", "99.dat", "100.dat", "enter.dat", "7.dat",
      "20.dat", "30.dat", "101.dat", "045.dat", "4x.dat", "45.ogg", "-45.dat",
      "+45.dat", " 45.dat", ".dat", "45"};
  EXPECT_EQ(whole_numbers(entries), (std::set<int>{21, 45, 99, 100}));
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
  Rig rig({{"and", 0.5}});  // an optional recording: only numbers above 100 use it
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
