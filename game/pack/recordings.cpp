// recordings.cpp: the one list of the game's recordings.
#include "game/pack/recordings.h"

#include <algorithm>
#include <cmath>

#include "game/core/difficulty.h"
#include "game/pack/answer_keys.h"

namespace zindrel {
namespace {

std::string whole(double number) {
  return std::to_string(std::lround(number));
}

bool is_digit(const AnswerKey& key) {
  return key.name.size() == 1 && key.name[0] >= '0' && key.name[0] <= '9';
}

std::vector<Recording> make_recordings() {
  std::vector<Recording> all;
  auto add = [&all](std::string name, std::string purpose,
                    Kind kind = Kind::speech, bool optional = false,
                    Length length = {}) {
    all.push_back({std::move(name), std::move(purpose), kind, optional, length});
  };
  auto difficulty = [&add](const char* name, Difficulty d) {
    add(name, "difficulty menu item: " + whole(first_level_seconds(d)) +
                  " seconds for the first level");
  };
  // The spoken menu.
  add("menumusic",
      "music looped under every menu, turned down and up with d and u; "
      "stereo, " + whole(kMenuMusicLength.min_seconds) + " to " +
          whole(kMenuMusicLength.max_seconds) +
          " seconds, its end running on into its start",
      Kind::music, false, kMenuMusicLength);
  add("move", "click as the menu moves to the next or previous item",
      Kind::prompt);
  add("boing", "sound of a menu that cannot move past its first or last item",
      Kind::prompt);
  add("enter",
      "sound of a menu choice made with Return, and of each right key in a "
      "level; shorter than " + whole(kEnterLength.max_seconds * 1000) +
          " ms, so that fast typing is heard",
      Kind::prompt, false, kEnterLength);
  // The main menu and the mode menus.
  add("intro",
      "the opening, once at start: the menu music with the welcome spoken "
      "over it; Space skips it",
      Kind::music);
  add("menuintro", "introduction of the main menu, spoken each time it opens");
  add("play", "main menu item: play a game");
  add("helpfile", "main menu item: open the help document");
  add("exit", "main menu item: leave the game");
  add("thanks", "farewell, spoken as the game closes");
  add("modemenu", "introduction of the mode menu, which chooses a game's keys");
  add("arrows", "mode menu item: a game of the four arrow keys");
  add("letters", "mode menu item: a game of the 26 letters");
  add("numbers", "mode menu item: a game of the ten digits");
  add("random", "mode menu item: a game of all " +
                    std::to_string(answer_keys().size()) +
                    " keys, mixed at random");
  add("backtothemainmenu", "mode menu item: back to the main menu");
  add("gametype", "introduction of the difficulty menu");
  difficulty("easy", Difficulty::easy);
  difficulty("normal", Difficulty::normal);
  difficulty("hard", Difficulty::hard);
  add("playmode",
      "introduction of the replay menu, which chooses how each sequence is "
      "played back");
  add("playhole", "replay menu item: hear the whole sequence at every level");
  add("playlast", "replay menu item: hear only the newest item, then the first");
  // Number words; the digits double as key names.
  for (int n = 0; n <= 9; ++n) {
    add(std::to_string(n), "the number " + std::to_string(n) +
                               " in level announcements, and the name of the " +
                               std::to_string(n) + " key");
  }
  for (int n = 10; n <= 20; ++n) {
    add(std::to_string(n),
        "the number " + std::to_string(n) + " in level announcements");
  }
  for (int n = 30; n <= 90; n += 10) {
    add(std::to_string(n), "the number " + std::to_string(n) +
                               ", alone and as the tens of " +
                               std::to_string(n + 1) + " to " +
                               std::to_string(n + 9));
  }
  add("hundred", "said after 1 for 100, easy's time for the first level");
  // Key names other than the digits, which are number words too.
  for (const AnswerKey& key : answer_keys()) {
    if (!is_digit(key)) add(key.name, "the name of the " + key.said + " key");
  }
  // The game's announcements and feedback.
  add("thisislevel", "level announcement, its first words: before the level");
  add("youhave", "level announcement: before the seconds allowed");
  add("seconds", "level announcement: after the seconds allowed");
  add("therewillbe", "level announcement: before the number of items");
  add("items", "level announcement: after the number of items");
  add("inthissequence",
      "level announcement, its last words: Return starts the level");
  add("yoursequenceis", "said before the sequence is played to the player");
  add("begin", "said when the player may type the sequence back");
  add("levelup", "sound of a level completed", Kind::music);
  add("win", "the end of a game won at level " + std::to_string(kLevels) +
                 ": music with a voice",
      Kind::music);
  add("wrong", "sound of a wrong key, which loses the game", Kind::prompt);
  add("lose",
      "the end of a lost game, after the wrong key's sound: music with a "
      "voice",
      Kind::music);

  // Numbers the game never says, and numbers that a pack may say as one
  // word (see getnumbers).
  add("and",
      "optional: joins the hundreds to the rest of a number above 100, and "
      "the game says none",
      Kind::speech, true);
  add("thousand", "optional: numbers from 1000 up, and the game says none",
      Kind::speech, true);
  for (int n = 21; n <= 99; ++n) {
    if (n % 10 == 0) continue;
    add(std::to_string(n),
        "optional: the number " + std::to_string(n) +
            " as one word; with it the game says " + std::to_string(n) +
            " so instead of tens and units",
        Kind::speech, true);
  }
  add("100",
      "optional: one hundred as one word; with it the game says 100 so "
      "instead of 1 and hundred",
      Kind::speech, true);
  return all;
}

}  // namespace

std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::speech: return "speech";
    case Kind::prompt: return "prompt";
    case Kind::music: return "music";
  }
  return "music";
}

const std::vector<Recording>& recordings() {
  static const std::vector<Recording> all = make_recordings();
  return all;
}

const Recording* find_recording(std::string_view name) {
  const std::vector<Recording>& all = recordings();
  const auto it = std::find_if(all.begin(), all.end(),
                               [name](const Recording& r) { return r.name == name; });
  return it == all.end() ? nullptr : &*it;
}

const std::vector<std::string_view>& needed_recordings() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> needed;
    for (const Recording& r : recordings()) {
      if (!r.optional) needed.push_back(r.name);
    }
    return needed;
  }();
  return names;
}

}  // namespace zindrel
