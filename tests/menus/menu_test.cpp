// The spoken menu on the scripted platform: moves, ends, volume, timing.
#include "game/menus/menu.h"

#include <gtest/gtest.h>

#include "game/core/error.h"
#include "game/input/input.h"
#include "game/sound/play.h"
#include "tests/support/packs.h"

namespace zindrel {
namespace {

using testing::FakePlatform;
using testing::Rig;

using Names = std::vector<std::string>;

const Names kThree = {"play", "helpfile", "exit"};

// Presses `keys` 0.05 s apart from now, then Return, and runs the menu.
int choose(Rig& rig, const Names& items, const std::vector<int>& keys) {
  double at = rig.os.clock;
  for (int key : keys) rig.os.press(at += 0.05, key);
  rig.os.press(at + 0.05, kReturn);
  return menu(rig.s, items, "menuintro");
}

TEST(Menu, OpensWithMusicAtMvolAndTheIntroductionOnly) {
  Rig rig;
  const double start = rig.os.clock;
  rig.os.press(start, kReturn);
  EXPECT_EQ(menu(rig.s, kThree, "menuintro.ogg"), 1);  // item 1 never spoken

  const auto& starts = rig.os.starts;
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0].channel, 1);
  EXPECT_EQ(starts[0].sound, "menumusic");
  EXPECT_EQ(starts[0].repeats, kLoopRepeats);
  EXPECT_EQ(starts[1].channel, 3);
  EXPECT_EQ(starts[1].sound, "menuintro");
  EXPECT_EQ(starts[2].channel, 3);
  EXPECT_EQ(starts[2].sound, "enter");
  // play leaves a channel at full volume; the music must then go to mvol.
  EXPECT_EQ(rig.os.channel[1].volume, 64);
  // Return halts the music; "enter" goes on after the menu has returned.
  EXPECT_FALSE(rig.os.playing(1));
  EXPECT_TRUE(rig.os.playing(3));
  EXPECT_EQ(rig.s.keypress, 0);
}

TEST(Menu, MovesWithClicksAndBoingsAtTheEndsWithoutWrapping) {
  struct Case {
    const char* what;
    Names items;
    std::vector<int> keys;
    int chosen;
    Names spoken;  // channel 3 between the introduction and "enter"
    Names clicks;  // channel 2
    Names boings;  // channel 4
  };
  const Case cases[] = {
      {"up on the first item", kThree, {kUp}, 1, {"play"}, {}, {"boing"}},
      {"down past the last",
       kThree,
       {kDown, kDown, kDown},
       3,
       {"helpfile", "exit", "exit"},
       {"move", "move"},
       {"boing"}},
      {"down then up",
       kThree,
       {kDown, kUp},
       1,
       {"helpfile", "play"},
       {"move", "move"},
       {}},
      {"a single item",
       {"easy"},
       {kUp, kDown},
       1,
       {"easy", "easy"},
       {},
       {"boing", "boing"}},
  };
  for (const Case& c : cases) {
    Rig rig;
    EXPECT_EQ(choose(rig, c.items, c.keys), c.chosen) << c.what;
    Names speech = rig.os.heard(3);
    ASSERT_GE(speech.size(), 2u) << c.what;
    EXPECT_EQ(speech.front(), "menuintro") << c.what;
    EXPECT_EQ(speech.back(), "enter") << c.what;
    EXPECT_EQ(Names(speech.begin() + 1, speech.end() - 1), c.spoken) << c.what;
    EXPECT_EQ(rig.os.heard(2), c.clicks) << c.what;
    EXPECT_EQ(rig.os.heard(4), c.boings) << c.what;
  }
}

TEST(Menu, AKeyCutsTheIntroductionOffAsItArrives) {
  Rig rig({{"menuintro", 5.0}});
  const double start = rig.os.clock;
  rig.os.press(start + 0.1, kDown);
  rig.os.press(start + 0.2, kReturn);
  EXPECT_EQ(menu(rig.s, kThree, "menuintro"), 2);
  const auto& item = rig.os.starts[3];  // after music, intro, move
  EXPECT_EQ(item.channel, 3);
  EXPECT_EQ(item.sound, "helpfile");
  // The introduction had 4.9 s to go; the key was answered at once.
  EXPECT_DOUBLE_EQ(item.time, start + 0.1 + FakePlatform::kPollCost);
}

TEST(Menu, AKeyRecordedBeforeEntryActsInTheFirstPass) {
  Rig rig;
  rig.s.keypress = kDown;  // e.g. pressed during the opening introduction
  rig.os.press(rig.os.clock + 0.5, kReturn);
  const double start = rig.os.clock;
  EXPECT_EQ(menu(rig.s, kThree, "menuintro"), 2);
  ASSERT_GE(rig.os.starts.size(), 4u);
  EXPECT_EQ(rig.os.starts[3].sound, "helpfile");
  // In the first pass, before any wait.
  EXPECT_DOUBLE_EQ(rig.os.starts[3].time, start + FakePlatform::kPollCost);
}

TEST(Menu, OtherKeysDoNothing) {
  const int kKeypadEnter = 271;
  for (int key : {kEscape, kSpace, kLeft, kRight, kKeypadEnter, kTab, 97}) {
    Rig rig;
    EXPECT_EQ(choose(rig, kThree, {kDown, key}), 2) << key;
    EXPECT_EQ(rig.os.starts.size(), 5u)
        << key;  // music, intro, move, item, enter
    EXPECT_EQ(rig.s.mvol, 0.5) << key;
  }
}

TEST(Menu, DAndUStepTheMusicAndKeepWhatTheMixerReportsBack) {
  Rig rig;
  std::vector<int> seen;  // channel 1's volume whenever it changed
  std::vector<double> mvols;
  rig.os.on_poll = [&](FakePlatform& os) {
    if (!os.channel[1].active) return;
    if (seen.empty() || seen.back() != os.channel[1].volume) {
      seen.push_back(os.channel[1].volume);
      mvols.push_back(rig.s.mvol);
    }
  };
  std::vector<int> keys(6, kKeyD);     // the fifth silences, the sixth stays
  keys.insert(keys.end(), 11, kKeyU);  // the tenth finds 0.914 and goes full
  choose(rig, kThree, keys);

  const std::vector<int> expected = {64, 51, 38, 25, 12, 0,   13,  26,
                                     39, 52, 65, 78, 91, 104, 117, 128};
  EXPECT_EQ(seen, expected);
  ASSERT_EQ(mvols.size(), expected.size());
  for (size_t i = 1; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(mvols[i], expected[i] / 128.0) << i;
  }
  EXPECT_NE(mvols[6], 0.1);  // the read-back, not the sum that was set
  EXPECT_EQ(rig.s.mvol, 1.0);
}

TEST(Menu, TheVolumeSetInOneMenuIsTheNextMenusMusic) {
  Rig rig;
  choose(rig, kThree, {kKeyD, kKeyD});
  EXPECT_DOUBLE_EQ(rig.s.mvol, 38 / 128.0);
  rig.os.press(rig.os.clock + 0.05, kReturn);
  menu(rig.s, {"easy", "normal", "hard"}, "gametype");
  EXPECT_EQ(rig.os.heard(1), Names({"menumusic", "menumusic"}));
  EXPECT_EQ(rig.os.channel[1].volume, 38);
}

TEST(Menu, WaitsWithoutPollingUntilAClose) {
  Rig rig;
  int polls = 0;
  rig.os.on_poll = [&](FakePlatform&) { ++polls; };
  const double start = rig.os.clock;
  rig.os.quit(start + 60.0);
  EXPECT_THROW(menu(rig.s, kThree, "menuintro"), Exit);
  EXPECT_DOUBLE_EQ(rig.os.clock, start + 60.0 + FakePlatform::kPollCost);
  EXPECT_EQ(polls, 2);  // the first pass, then the close
  EXPECT_TRUE(rig.os.was_shut_down);
}

TEST(Menu, WithNoItemsItFailsWithoutPlaying) {
  Rig rig;
  EXPECT_THROW(menu(rig.s, {}, "menuintro"), Error);
  EXPECT_TRUE(rig.os.starts.empty());
}

}  // namespace
}  // namespace zindrel
