// Level 1 on the scripted platform: wrong keys, Escape, the announcement,
// the replay and the keys around it, close requests and failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/error.h"
#include "game/input/input.h"
#include "game/level/level.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"

namespace zindrel {
namespace {

using ::testing::HasSubstr;

using testing::FakePlatform;
using testing::Rig;
using Names = std::vector<std::string>;

// Level 1 of an "arrows" game whose draws always give "right". With every
// recording 0.5 s long: the announcement ends by T0 + 6; a Return at T0 + 7
// starts the level; the replay sounds from about 7.5 to 8.5, the pause
// lasts until 9.5 and then "begin" plays.
struct Level1 : ::testing::Test {
  Level1() {
    rig.s.gametype = GameType::arrows;
    rig.os.chance = [](int low, int) { return low; };
  }
  void press(double after, int sym) { rig.os.press(T0 + after, sym); }
  // The game's own sounds on channel 4 after the announcement.
  Names after_announcement() const {
    Names heard = rig.os.heard(4);
    return Names(heard.begin() + 10, heard.end());
  }
  Rig rig;
  const double T0 = rig.os.clock;
};

TEST_F(Level1, AWrongKeyHaltsTheTrackThenLoses) {
  const std::pair<const char*, int> cases[] = {{"another arrow", kLeft},
                                               {"a key outside the mode", 'a'},
                                               {"the Return key", kReturn}};
  for (const auto& [what, sym] : cases) {
    SCOPED_TRACE(what);
    Rig fresh;
    fresh.s.gametype = GameType::arrows;
    fresh.os.chance = [](int low, int) { return low; };
    bool wrong_heard = false, music_during_wrong = false;
    fresh.os.on_poll = [&](FakePlatform& os) {
      if (os.channel[4].sound == "wrong" && os.playing(4)) {
        wrong_heard = true;
        music_during_wrong |= os.music.active;
      }
    };
    fresh.os.press(T0 + 7, kReturn);
    fresh.os.press(T0 + 10, kRight);
    fresh.os.press(T0 + 10.5, sym);
    game(fresh.s, Difficulty::easy,
         Replay::whole);  // returns: the game is lost
    const Names heard = fresh.os.heard(4);
    EXPECT_EQ(Names(heard.end() - 4, heard.end()),
              (Names{"begin", "enter", "wrong", "lose"}));
    EXPECT_TRUE(wrong_heard);
    EXPECT_FALSE(music_during_wrong);
    EXPECT_EQ(fresh.os.calls.back(), "music halt");
  }
}

TEST_F(Level1, EscapeInALevelReturnsAndLeavesTheTrackPlaying) {
  press(7, kReturn);
  press(10, kEscape);
  game(rig.s, Difficulty::easy, Replay::whole);
  EXPECT_LT(rig.os.clock, T0 + 10.01);
  EXPECT_EQ(after_announcement(), (Names{"enter", "right", "right", "begin"}));
  EXPECT_TRUE(rig.os.music.active);
  EXPECT_EQ(rig.os.calls.back(), "music play 0");
}

TEST_F(Level1, KeysWithoutATableEntryAreIgnoredBetweenAndInLevels) {
  press(6, kRightAlt);  // between levels: neither starts nor ends the game
  press(6.5, 256);      // keypad 0
  press(7, kReturn);
  for (int sym : {kRightAlt, 256, kSpace, 282 /* F1 */}) press(10, sym);
  press(10.2, kRight);
  press(10.4, kRightAlt);
  press(10.6, kRight);
  rig.os.quit(T0 + 20);
  EXPECT_THROW(game(rig.s, Difficulty::easy, Replay::whole), Exit);
  EXPECT_GE(rig.os.heard(3).size(), 1u);
  const Names heard = after_announcement();
  EXPECT_EQ(Names(heard.begin(), heard.begin() + 8),
            (Names{"enter", "right", "right", "begin", "enter", "enter",
                   "levelup", "thisislevel"}));
}

TEST_F(Level1, ReturnOrSpaceDuringTheAnnouncementOnlyCutsItShort) {
  struct Case {
    int key;
    bool before;  // recorded before the game, else pressed during "youhave"
    Names heard;  // channel 4 up to the level start's "enter"
  };
  const Case cases[] = {
      {kReturn, false, {"thisislevel", "1", "youhave", "enter"}},
      {kSpace, false, {"thisislevel", "1", "youhave", "enter"}},
      {kReturn, true, {"thisislevel", "enter"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << (c.before ? " before" : ""));
    Rig fresh;
    fresh.s.gametype = GameType::arrows;
    if (c.before) {
      fresh.s.keypress = c.key;
    } else {
      fresh.os.press(T0 + 1.2, c.key);
    }
    fresh.os.press(T0 + 3, kReturn);
    fresh.os.quit(T0 + 8);
    EXPECT_THROW(game(fresh.s, Difficulty::easy, Replay::whole), Exit);
    Names heard = fresh.os.heard(4);
    ASSERT_GE(heard.size(), c.heard.size());
    heard.resize(c.heard.size());
    EXPECT_EQ(heard, c.heard);
    ASSERT_EQ(fresh.os.heard(3), Names{"yoursequenceis"});
    const auto spoken =
        std::find_if(fresh.os.starts.begin(), fresh.os.starts.end(),
                     [](const auto& s) { return s.channel == 3; });
    EXPECT_GE(spoken->time, T0 + 3);
    EXPECT_LT(spoken->time, T0 + 3.01);
  }
}

TEST_F(Level1, EscapeDuringTheAnnouncementActsOnceItHasEnded) {
  press(1.2, kEscape);
  game(rig.s, Difficulty::easy, Replay::whole);
  EXPECT_EQ(rig.os.heard(4).size(), 10u);
  EXPECT_GE(rig.os.clock, T0 + 5);
  EXPECT_TRUE(rig.os.heard(3).empty());
}

TEST_F(Level1, TheAnnouncementRepeatsTwentySecondsAfterEachPlayingEnds) {
  // A Space while nothing plays stays recorded and cuts the next playing
  // short as soon as it begins.
  press(8, kSpace);
  rig.os.quit(T0 + 80);
  EXPECT_THROW(game(rig.s, Difficulty::easy, Replay::whole), Exit);
  std::vector<double> begun;
  for (const auto& start : rig.os.starts) {
    if (start.sound == "thisislevel") begun.push_back(start.time - T0);
  }
  ASSERT_EQ(begun.size(), 4u);
  // At the first pass after set-up: the clock has moved since.
  EXPECT_NEAR(begun[0], FakePlatform::kPollCost, 1e-9);
  EXPECT_GE(begun[1], 25);  // 5 s of announcement, then 20 s
  EXPECT_LT(begun[1], 26.1);
  EXPECT_GE(begun[2] - begun[1], 20);  // cut short at once
  EXPECT_LT(begun[2] - begun[1], 20.01);
  EXPECT_GE(begun[3] - begun[2], 25);
  EXPECT_LT(begun[3] - begun[2], 26.1);
  EXPECT_EQ(rig.os.heard(4).size(), 10u + 1 + 10 + 10);
}

TEST_F(Level1, KeysOfTheReplayAreDroppedAndTheLastOfThePauseAnswers) {
  struct Case {
    std::vector<int> pause, later;  // keys pressed during and after the pause
    Names ending;
  };
  const Case cases[] = {
      {{}, {kRight, kRight}, {"enter", "enter", "levelup"}},
      {{kUp, kRight}, {kRight}, {"enter", "enter", "levelup"}},
      {{kRight, kUp}, {kRight}, {"wrong", "lose"}}};
  for (const Case& c : cases) {
    Rig fresh;
    fresh.s.gametype = GameType::arrows;
    fresh.os.chance = [](int low, int) { return low; };
    fresh.os.press(T0 + 7, kReturn);
    fresh.os.press(T0 + 7.8, kLeft);  // during the replay: would be wrong
    double at = T0 + 8.8;
    for (int sym : c.pause) {
      fresh.os.press(at, sym);
      at += 0.4;
    }
    at = T0 + 10.5;
    for (int sym : c.later) {
      fresh.os.press(at, sym);
      at += 0.2;
    }
    fresh.os.quit(T0 + 14);
    try {
      game(fresh.s, Difficulty::easy, Replay::whole);
    } catch (const Exit&) {
    }
    Names heard = fresh.os.heard(4);
    heard.erase(heard.begin(), heard.begin() + 14);  // to "begin"
    ASSERT_GE(heard.size(), c.ending.size());
    heard.resize(c.ending.size());
    EXPECT_EQ(heard, c.ending);
  }
}

TEST_F(Level1, BlocksUntilAKeyAndAnswersItAsItArrives) {
  int polls_in_level = 0;
  rig.os.on_poll = [&](FakePlatform& os) { polls_in_level += os.music.active; };
  press(7, kReturn);       // between levels, 20 s before the next repeat
  press(10.0005, kRight);  // in a level, with no deadline
  press(11, kEscape);
  game(rig.s, Difficulty::easy, Replay::whole);
  const auto answered = [&](const char* sound, double after) {
    const auto it = std::find_if(
        rig.os.starts.begin(), rig.os.starts.end(), [&](const auto& s) {
          return s.sound == sound && s.time >= T0 + after;
        });
    ASSERT_NE(it, rig.os.starts.end()) << sound;
    EXPECT_DOUBLE_EQ(it->time, T0 + after + FakePlatform::kPollCost) << sound;
  };
  answered("enter", 7);
  answered("enter", 10.0005);
  EXPECT_DOUBLE_EQ(rig.os.clock, T0 + 11 + FakePlatform::kPollCost);
  // In the level: one pass for each of the two keys, none in between.
  EXPECT_EQ(polls_in_level, 2);
}

TEST_F(Level1, ACloseRequestEndsTheGameAtOnceWherePlayIsAt) {
  const std::pair<const char*, double> cases[] = {
      {"the announcement", 1.23},        {"between levels", 6.5},
      {"the level start's speech", 7.3}, {"the replay", 8.0},
      {"the pause after it", 9.0},       {"a level", 10.2}};
  for (const auto& [where, at] : cases) {
    SCOPED_TRACE(where);
    Rig fresh;
    fresh.s.gametype = GameType::arrows;
    fresh.os.press(T0 + 7, kReturn);
    fresh.os.quit(T0 + at);
    EXPECT_THROW(game(fresh.s, Difficulty::easy, Replay::whole), Exit);
    EXPECT_TRUE(fresh.os.was_shut_down);
    EXPECT_DOUBLE_EQ(fresh.os.clock, T0 + at + FakePlatform::kPollCost);
  }
}

TEST_F(Level1, ReplayModeTwoPlaysTheLastItemThenTheFirst) {
  int draws = 0;
  rig.os.chance = [&](int, int) { return draws++; };  // "right", "left"
  press(7, kReturn);
  press(10, kRight);
  press(10.2, kLeft);
  press(13, kEscape);
  game(rig.s, Difficulty::easy, Replay::newest_and_first);
  EXPECT_EQ(after_announcement(),
            (Names{"enter", "left", "right", "begin", "enter", "enter",
                   "levelup", "thisislevel", "2", "youhave", "90", "5",
                   "seconds", "therewillbe", "4", "items", "inthissequence"}));
}

TEST_F(Level1, AMissingCountdownTrackFailsAtTheFirstLevelStart) {
  rig.os.files.erase("countdown.ogg");
  press(7, kReturn);
  EXPECT_THAT(
      testing::error_of([&] { game(rig.s, Difficulty::easy, Replay::whole); }),
      HasSubstr("countdown.ogg"));
  EXPECT_EQ(rig.os.heard(4).back(), "begin");
}

TEST_F(Level1, WithoutAGameTypeTheLevelStartFails) {
  Rig fresh;
  fresh.os.press(T0 + 7, kReturn);
  EXPECT_THAT(testing::error_of(
                  [&] { game(fresh.s, Difficulty::easy, Replay::whole); }),
              HasSubstr("no game type was chosen"));
  EXPECT_EQ(fresh.os.heard(3), Names{"yoursequenceis"});
  EXPECT_EQ(fresh.os.heard(4).back(), "enter");  // nothing was drawn
}

}  // namespace
}  // namespace zindrel
