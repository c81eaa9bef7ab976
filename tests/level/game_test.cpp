// Whole games against the scripted platform, with scripted players.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/input/input.h"
#include "game/level/keys.h"
#include "game/level/level.h"
#include "tests/support/packs.h"

namespace zindrel {
namespace {

using testing::FakePlatform;
using testing::Rig;
using Names = std::vector<std::string>;

int code_of(const std::string& name) {
  for (const auto& [sym, key] : key_table()) {
    if (key == name) return sym;
  }
  throw std::logic_error("no key for " + name);
}

// Plays whole games by ear, acting whenever the game waits: waits for each
// announcement to end, presses Return, listens to the replay and types the
// sequence back, a key a wait, while "begin" sounds. In the last-and-first
// replay mode it cannot hear every item, so it also notes the draws as they are
// made.
struct Player {
  Player(Rig& played, Replay mode) : rig(played), replay(mode) {
    const Names& list = items(*rig.s.gametype);
    rig.os.chance = [this, &list](int low, int high) {
      ranges.emplace_back(low, high);
      const int index = std::uniform_int_distribution<int>(low, high)(engine);
      drawn.push_back(list.at(static_cast<std::size_t>(index)));
      return index;
    };
    rig.os.on_wait = [this](FakePlatform& os) { poll(os); };
  }

  void poll(FakePlatform& os) {
    for (; seen < os.starts.size(); ++seen) hear(os.starts[seen]);
    if (phase == kAnnounced && !os.playing(4)) {
      os.press(os.clock, kReturn);
      phase = kListening;
    } else if (phase == kTyping) {
      os.press(os.clock, code_of(typing[typed++]));
      if (typed == typing.size()) phase = kWaiting;
    }
  }

  void hear(const FakePlatform::Start& start) {
    if (start.channel == 3 && start.sound == "yoursequenceis") {
      replays.emplace_back();
      phase = kListening;
    } else if (start.channel != 4) {
      return;
    } else if (start.sound == "thisislevel") {
      announcements.push_back({start.sound});
      phase = kAnnouncing;
    } else if (phase == kAnnouncing) {
      announcements.back().push_back(start.sound);
      if (start.sound == "inthissequence") phase = kAnnounced;
    } else if (phase == kListening && start.sound == "begin") {
      typing = replay == Replay::whole ? replays.back() : drawn;
      typed = 0;
      phase = kTyping;
    } else if (phase == kListening && start.sound != "enter") {
      replays.back().push_back(start.sound);
    }
  }

  Rig& rig;
  Replay replay;
  std::mt19937 engine{7};
  enum {
    kWaiting,
    kAnnouncing,
    kAnnounced,
    kListening,
    kTyping
  } phase = kWaiting;
  std::size_t seen = 0;
  Names drawn, typing;
  std::size_t typed = 0;
  std::vector<Names> announcements, replays;
  std::vector<std::pair<int, int>> ranges;
};

std::vector<std::string> music_plays(const FakePlatform& os) {
  std::vector<std::string> plays;
  for (const std::string& call : os.calls) {
    if (call.starts_with("music play ")) plays.push_back(call.substr(11));
  }
  return plays;
}

TEST(Game, APlayerWhoTypesWhatIsReplayedWinsInEveryModeAndReplayMode) {
  int games = 0;
  for (GameType mode : kGameTypes) {
    for (Replay replay : {Replay::whole, Replay::newest_and_first}) {
      const Difficulty difficulty = kDifficulties[games++ % 3];
      SCOPED_TRACE(std::string(game_type_name(mode)) + " replay " +
                   std::to_string(static_cast<int>(replay)) + " difficulty " +
                   std::to_string(static_cast<int>(difficulty)));
      Rig rig;
      rig.s.gametype = mode;
      Player player(rig, replay);
      game(rig.s, difficulty, replay);

      const Names heard = rig.os.heard(4);
      ASSERT_GE(heard.size(), 2u);
      EXPECT_EQ(Names(heard.end() - 2, heard.end()), (Names{"levelup", "win"}));
      EXPECT_EQ(std::count(heard.begin(), heard.end(), "levelup"), 20);
      EXPECT_EQ(std::count(heard.begin(), heard.end(), "wrong"), 0);
      ASSERT_EQ(player.replays.size(), 20u);
      ASSERT_EQ(player.drawn.size(), 40u);
      for (std::size_t n = 1; n <= 20; ++n) {
        const Names sequence(
            player.drawn.begin(),
            player.drawn.begin() + static_cast<std::ptrdiff_t>(2 * n));
        const Names expected = replay == Replay::whole
                                   ? sequence
                                   : Names{sequence.back(), sequence.front()};
        EXPECT_EQ(player.replays[n - 1], expected) << "level " << n;
      }
      const int last = static_cast<int>(items(mode).size()) - 1;
      for (const auto& range : player.ranges) {
        EXPECT_EQ(range, std::make_pair(0, last));
      }
      EXPECT_FALSE(rig.os.music.active);
    }
  }
}

TEST(Game, AnnouncesEachLevelAndStartsTheCountdownAsTimeRunsShort) {
  struct Case {
    Difficulty difficulty;
    bool whole;  // the pack holds "21" to "99" and "100" as recordings
    Names level1, level2, level20;  // the seconds, as spoken
  };
  using enum Difficulty;
  const Case cases[] = {{easy, false, {"1", "hundred"}, {"90", "5"}, {"5"}},
                        {normal, false, {"80"}, {"70", "6"}, {"4"}},
                        {hard, false, {"60"}, {"50", "7"}, {"3"}},
                        {easy, true, {"100"}, {"95"}, {"5"}},
                        {hard, true, {"60"}, {"57"}, {"3"}}};
  std::map<std::string, double> whole_numbers = {{"100", 0.5}};
  for (int n = 21; n < 100; ++n) whole_numbers[std::to_string(n)] = 0.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.difficulty)) +
                 (c.whole ? " with whole numbers" : ""));
    Rig rig(c.whole ? whole_numbers : std::map<std::string, double>{});
    rig.s.gametype = GameType::arrows;
    Player player(rig, Replay::whole);
    game(rig.s, c.difficulty, Replay::whole);
    ASSERT_EQ(player.announcements.size(), 20u);
    auto said = [](const std::string& level, const Names& seconds,
                   const std::string& count) {
      Names words = {"thisislevel", level, "youhave"};
      words.insert(words.end(), seconds.begin(), seconds.end());
      for (const char* w : {"seconds", "therewillbe"}) words.push_back(w);
      words.push_back(count);
      for (const char* w : {"items", "inthissequence"}) words.push_back(w);
      return words;
    };
    EXPECT_EQ(player.announcements[0], said("1", c.level1, "2"));
    EXPECT_EQ(player.announcements[1], said("2", c.level2, "4"));
    EXPECT_EQ(player.announcements[19], said("20", c.level20, "40"));

    // Each level's track starts (level - 1) time steps in, at full volume.
    const Names plays = music_plays(rig.os);
    ASSERT_EQ(plays.size(), 20u);
    for (int n = 1; n <= 20; ++n) {
      EXPECT_EQ(plays[static_cast<std::size_t>(n - 1)],
                std::to_string((n - 1) * (6 - static_cast<int>(c.difficulty))));
    }
    EXPECT_EQ(std::count(rig.os.calls.begin(), rig.os.calls.end(),
                         "music load countdown.ogg"),
              20);
    EXPECT_EQ(std::count(rig.os.calls.begin(), rig.os.calls.end(),
                         "music volume 128"),
              20);
    EXPECT_EQ(
        std::count(rig.os.calls.begin(), rig.os.calls.end(), "music halt"), 20);
  }
}

}  // namespace
}  // namespace zindrel
