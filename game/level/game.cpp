// game.cpp: one game, from the first level's announcement to its end.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/error.h"
#include "game/core/facts.h"
#include "game/input/input.h"
#include "game/level/keys.h"
#include "game/level/level.h"
#include "game/pack/announcement.h"
#include "game/sound/play.h"
#include "game/sound/sequence.h"

namespace zindrel {
namespace {

constexpr double kRepeatAfter = 20.0;  // seconds between announcements
constexpr double kPauseBeforeAnswers = 1.0;

struct Level {
  Level(Difficulty chosen, Replay how)
      : step(time_step(chosen)),
        replay(how),
        max(first_level_seconds(chosen)) {}
  int step;  // seconds each level takes off the limit
  Replay replay;
  int level = 1;
  int max;       // the first level's limit, in seconds
  int kl = max;  // this level's limit
  bool inlevel = false;
  double tn = 0;  // when the announcement is next due
  std::vector<std::string> sequence;
  std::size_t good = 0;
};

void start(State& s, Level& g) {
  play(s, "enter", 4, Repeat::once, Wait::none);
  play(s, "yoursequenceis", 3, Repeat::once, Wait::until_silent);
  if (!s.gametype) throw Error("cannot start a level: no game type was chosen");
  const std::vector<std::string>& list = items(*s.gametype);
  for (int i = 0; i < kAddedPerLevel; ++i) {
    const int last = static_cast<int>(list.size()) - 1;
    g.sequence.push_back(list[static_cast<std::size_t>(s.os.random(0, last))]);
  }
  if (g.replay == Replay::whole) {
    for (const std::string& item : g.sequence) {
      play(s, item, 4, Repeat::once, Wait::until_silent);
    }
  } else {
    play(s, g.sequence.back(), 4, Repeat::once, Wait::until_silent);
    play(s, g.sequence.front(), 4, Repeat::once, Wait::until_silent);
  }
  pause_for(s, kPauseBeforeAnswers);
  // Keys heard during the replay are dropped; those pressed during the
  // pause are still queued and count as answers.
  s.keypress = 0;
  play(s, "begin", 4, Repeat::once, Wait::none);
  s.os.load_music(kCountdownFile);
  s.os.set_music_volume(kFullVolume);
  s.os.play_music(g.max - g.kl);
  g.inlevel = true;
}

// Returns true when the game has been won.
bool complete(State& s, Level& g) {
  g.good = 0;
  s.os.halt_music();
  play(s, "levelup", 4, Repeat::once, Wait::until_silent);
  g.tn = 0;  // the next announcement is due at once
  ++g.level;
  g.inlevel = false;
  g.kl -= g.step;
  if (g.level == kLevels + 1) {
    play(s, "win", 4, Repeat::once, Wait::until_silent);
    return true;
  }
  return false;
}

}  // namespace

void game(State& s, Difficulty difficulty, Replay replay) {
  const std::map<int, std::string> keys = key_table();
  Level g{difficulty, replay};
  g.tn = s.os.now();
  const std::set<int> whole = whole_numbers(s);

  while (true) {
    piggy(s);
    if (!g.inlevel) {
      if (s.os.now() > g.tn) {
        const int count = static_cast<int>(g.sequence.size()) + kAddedPerLevel;
        playsequence(s, announcement(g.level, g.kl, count, whole));
        g.tn = s.os.now() + kRepeatAfter;
      }
      if (key_pressed(s, kReturn)) start(s, g);
      if (key_pressed(s, kEscape)) return;
    } else {
      if (key_pressed(s, kEscape)) return;
      const auto key = keys.find(s.keypress);
      if (key != keys.end()) {
        s.keypress = 0;
        if (key->second != g.sequence[g.good]) {
          s.os.halt_music();
          play(s, "wrong", 4, Repeat::once, Wait::until_silent);
          play(s, "lose", 4, Repeat::once, Wait::until_silent);
          return;
        }
        ++g.good;
        play(s, "enter", 4, Repeat::once, Wait::none);
        if (g.good >= g.sequence.size() && complete(s, g)) return;
        // Drops keys pressed while "levelup" was waited for.
        s.keypress = 0;
      }
    }
    // Between levels, the announcement's repeat is the only deadline.
    s.os.wait(g.inlevel ? kNever : g.tn, kNoChannel);
  }
}

}  // namespace zindrel
