// The main menu and the mode menus on the scripted platform: the opening
// introduction, the paths through the menus, help and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/core/error.h"
#include "game/input/input.h"
#include "game/level/keys.h"
#include "game/menus/menus.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"

namespace zindrel {
namespace {

using testing::FakePlatform;
using testing::Rig;

using Names = std::vector<std::string>;

// A rig whose archive mainmenu opens itself, from the fake's folder.
struct Scene {
  explicit Scene(const std::map<std::string, double>& lengths = {})
      : rig(lengths) {
    rig.s.zf.reset();
  }

  // Presses `keys` 0.1 s apart, the first at `at`; returns when the last is.
  double keys(double at, const std::vector<int>& keys) {
    for (int key : keys) {
      rig.os.press(at, key);
      at += 0.1;
    }
    return at - 0.1;
  }

  // Runs the main menu until the process would end; returns the status.
  int run() {
    try {
      mainmenu(rig.s);
    } catch (const Exit& exit) {
      return exit.status;
    }
  }

  // When `sound` started on `channel` for the n-th time (from 0).
  double started(const std::string& sound, int channel, int n = 0) const {
    for (const auto& start : rig.os.starts) {
      if (start.sound == sound && start.channel == channel && n-- == 0)
        return start.time;
    }
    ADD_FAILURE() << sound << " #" << n << " never started on " << channel;
    return -1;
  }

  Rig rig;
};

constexpr double kSlack = 0.0015;  // a pass of a menu loop and then some

TEST(MainMenu, TheIntroductionEndsOnSpaceOrItsOwnEndAndLeavesOtherKeys) {
  struct Case {
    const char* what;
    int key;         // pressed 0.5 s into the 5 s introduction; 0: none
    double menu_at;  // when the main menu's music starts, from the start
    Names speech;    // channel 3 up to the close
  };
  const Case cases[] = {
      {"Space cuts it off", kSpace, 0.5, {"menuintro"}},
      {"left to end", 0, 5.0, {"menuintro"}},
      {"Return waits, then chooses play at once",
       kReturn,
       5.0,
       {"menuintro", "enter", "modemenu"}},
      {"down waits, then moves at once", kDown, 5.0, {"menuintro", "helpfile"}},
      {"Escape waits and does nothing", kEscape, 5.0, {"menuintro"}},
  };
  for (const Case& c : cases) {
    Scene scene({{"intro", 5.0}});
    FakePlatform& os = scene.rig.os;
    const double start = os.clock;
    if (c.key != 0) os.press(start + 0.5, c.key);
    os.quit(start + 6.0);
    EXPECT_EQ(scene.run(), 0) << c.what;
    ASSERT_FALSE(os.starts.empty()) << c.what;
    EXPECT_EQ(os.starts[0].sound, "intro") << c.what;
    EXPECT_EQ(os.starts[0].channel, 1) << c.what;
    const double menu_at = scene.started("menumusic", 1) - start;
    EXPECT_GE(menu_at, c.menu_at) << c.what;
    EXPECT_LE(menu_at, c.menu_at + kSlack) << c.what;
    EXPECT_EQ(os.heard(3), c.speech) << c.what;
  }
}

TEST(MainMenu, GoingBackFromTheModeMenuChangesNothing) {
  for (std::optional<GameType> before :
       {std::optional<GameType>(),
        std::optional<GameType>(GameType::letters)}) {
    Scene scene;
    FakePlatform& os = scene.rig.os;
    scene.rig.s.gametype = before;
    const double at = scene.keys(
        os.clock + 1.0, {kReturn, kDown, kDown, kDown, kDown, kReturn});
    os.quit(at + 1.0);
    EXPECT_EQ(scene.run(), 0);
    EXPECT_EQ(scene.rig.s.gametype, before);
    EXPECT_EQ(scene.rig.s.mvol, 0.5);
    // The main menu again, from its beginning: music, introduction, item 1.
    const Names speech = os.heard(3);
    ASSERT_GE(speech.size(), 2u);
    EXPECT_EQ(speech.back(), "menuintro");
    EXPECT_EQ(speech[speech.size() - 2], "enter");
    EXPECT_EQ(os.heard(1),
              Names({"intro", "menumusic", "menumusic", "menumusic"}));
    EXPECT_GE(scene.started("menuintro", 3, 1), at);
    EXPECT_LE(scene.started("menuintro", 3, 1), at + kSlack);
  }
}

TEST(MainMenu, HelpOpensTheReadmeOfTheWorkingDirectoryAndComesBackAtOnce) {
  Scene scene;
  FakePlatform& os = scene.rig.os;
  const std::string readme = os.cwd + "/readme.txt";
  os.files[readme] = {'K', 'e', 'y', 's'};
  const double at = scene.keys(os.clock + 1.0, {kDown, kReturn});
  os.quit(at + 1.0);
  EXPECT_EQ(scene.run(), 0);
  EXPECT_EQ(os.opened, Names({readme}));
  EXPECT_GE(scene.started("menuintro", 3, 1), at);
  EXPECT_LE(scene.started("menuintro", 3, 1), at + kSlack);
}

TEST(MainMenu, AReadmeThatCannotBeOpenedEndsTheGameWithOneLineSayingWhy) {
  for (const char* odd : {"", "is a symlink loop"}) {
    Scene scene;
    FakePlatform& os = scene.rig.os;
    const std::string readme = os.cwd + "/readme.txt";
    if (*odd != '\0') os.odd_files[readme] = odd;
    scene.keys(os.clock + 1.0, {kDown, kReturn});
    const std::string what = testing::error_of([&] { scene.run(); });
    EXPECT_EQ(what, readme + ": cannot open the document: " +
                        (*odd != '\0' ? odd : "no such file"));
    EXPECT_TRUE(os.opened.empty());
  }
}

TEST(MainMenu, TheArchiveIsReadThroughThePlatformAndRefusedWithOneLine) {
  struct Case {
    const char* what;
    std::function<void(FakePlatform&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"missing", [](FakePlatform& os) { os.files.erase("sounds.dat"); },
       "sounds.dat: cannot open the sound archive: no such file"},
      {"a FIFO",
       [](FakePlatform& os) {
         os.odd_files["sounds.dat"] = "is a FIFO, not a regular file";
       },
       "sounds.dat: cannot open the sound archive: is a FIFO, not a regular "
       "file"},
      {"not a ZIP",
       [](FakePlatform& os) {
         os.files["sounds.dat"] = {'h', 'i'};
       },
       "sounds.dat: cannot open the sound archive: Not a zip archive"},
  };
  for (const Case& c : cases) {
    Scene scene;
    c.make(scene.rig.os);
    EXPECT_EQ(testing::error_of([&] { scene.run(); }), c.says) << c.what;
    EXPECT_TRUE(scene.rig.os.starts.empty()) << c.what;
  }
}

// Notes what is still open when the video is stopped.
struct WatchedPlatform : FakePlatform {
  State* s = nullptr;
  bool archive_open_at_stop = true;
  double stopped_at = -1;
  void stop_video() override {
    archive_open_at_stop = s->zf != nullptr;
    stopped_at = clock;
    FakePlatform::stop_video();
  }
};

TEST(MainMenu, ExitHearsThanksToItsEndThenClosesArchiveAndWindow) {
  WatchedPlatform os;
  os.files["sounds.dat"] = testing::fake_pack({{"thanks", 2.0}});
  State s(os);
  os.s = &s;
  double at = os.clock + 1.0;
  for (int key : {kDown, kDown, kReturn}) os.press(at += 0.1, key);
  int status = -1;
  try {
    mainmenu(s);
  } catch (const Exit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(os.starts.empty());
  const auto& thanks = os.starts.back();
  EXPECT_EQ(thanks.sound, "thanks");
  EXPECT_EQ(thanks.channel, 4);
  EXPECT_GE(os.stopped_at, thanks.time + 2.0);
  EXPECT_LE(os.stopped_at, thanks.time + 2.0 + 0.011);
  EXPECT_FALSE(os.archive_open_at_stop);
  EXPECT_EQ(s.zf, nullptr);
  EXPECT_EQ(os.calls.back(), "stop video");
  EXPECT_FALSE(os.was_shut_down);  // the mixer ends with the process
}

TEST(MainMenu, ACloseDuringThanksEndsAtOnceWithoutTheExitSequence) {
  Scene scene({{"thanks", 2.0}});
  FakePlatform& os = scene.rig.os;
  const double at = scene.keys(os.clock + 1.0, {kDown, kDown, kReturn});
  os.quit(at + 0.5);
  EXPECT_EQ(scene.run(), 0);
  EXPECT_EQ(os.starts.back().sound, "thanks");
  EXPECT_LT(os.clock, at + 0.5 + 0.011);
  EXPECT_TRUE(os.was_shut_down);
  EXPECT_FALSE(os.video_stopped);
  EXPECT_NE(scene.rig.s.zf, nullptr);  // not closed explicitly
}

TEST(MainMenu, RandomHardPlaylastPlaysThatGameAndKeepsTheVolumeAcrossIt) {
  Scene scene;
  FakePlatform& os = scene.rig.os;
  std::vector<int> highs;  // the top of each draw: the mode's last index
  os.chance = [&](int low, int high) {
    highs.push_back(high);
    return highs.size() == 1 ? low : high;  // first item 0, second the last
  };
  // The music down a step, then "play".
  double at = scene.keys(os.clock + 1.0, {kKeyD, kReturn});
  at = scene.keys(at + 0.1, {kDown, kDown, kDown, kReturn});  // random
  at = scene.keys(at + 0.1, {kDown, kDown, kReturn});         // hard
  at = scene.keys(at + 0.1, {kDown, kReturn});                // playlast
  os.press(at + 10.0, kReturn);  // the level, once it has been announced
  os.press(at + 15.0, kEscape);
  os.quit(at + 17.0);
  EXPECT_EQ(scene.run(), 0);

  EXPECT_EQ(scene.rig.s.gametype, GameType::random);
  ASSERT_EQ(highs, std::vector<int>({46, 46}));  // the 47 keys of "random"
  const Names effects = os.heard(4);
  // Hard: 60 seconds for the first level.
  auto youhave = std::find(effects.begin(), effects.end(), "youhave");
  ASSERT_LT(youhave + 2, effects.end());
  EXPECT_EQ(*(youhave + 1), "60");
  EXPECT_EQ(*(youhave + 2), "seconds");
  // Playlast replays the last item, then the first.
  const std::vector<std::string>& keys = items(GameType::random);
  auto begin = std::find(effects.begin(), effects.end(), "begin");
  ASSERT_GE(begin - effects.begin(), 2);
  EXPECT_EQ(Names(begin - 2, begin), Names({keys.back(), keys.front()}));
  // After the game, the main menu again, at the volume set before it.
  ASSERT_GE(scene.started("menumusic", 1, 4), scene.started("begin", 4));
  EXPECT_EQ(os.heard(3).back(), "menuintro");
  EXPECT_EQ(os.channel[1].volume, 51);
  EXPECT_DOUBLE_EQ(scene.rig.s.mvol, 51 / 128.0);
}

TEST(GameModes, EachModeBecomesTheGametypeOfTheGameThatFollows) {
  for (size_t i = 0; i < std::size(kGameTypes); ++i) {
    Rig rig;
    double at = rig.os.clock;
    for (size_t n = 0; n < i; ++n) rig.os.press(at += 0.1, kDown);
    for (int key : {kReturn, kReturn, kReturn, kEscape})
      rig.os.press(at += 0.1, key);
    gamemodes(rig.s);  // Escape leaves the game once it has been announced
    EXPECT_EQ(rig.s.gametype, kGameTypes[i]);
  }
}

}  // namespace
}  // namespace zindrel
