// recordings.cpp: the one list of the game's recordings.
#include "game/pack/recordings.h"

#include <algorithm>
#include <cmath>

#include "game/core/difficulty.h"
#include "game/pack/answer_keys.h"

namespace zindrel {
namespace {

std::string whole(double number) { return std::to_string(std::lround(number)); }

bool is_digit(const AnswerKey& key) {
  return key.name.size() == 1 && key.name[0] >= '0' && key.name[0] <= '9';
}

std::vector<Recording> make_recordings() {
  std::vector<Recording> all;
  auto add = [&all](std::string name, std::string purpose,
                    Kind kind = Kind::speech, bool optional = false,
                    Length length = {}, int channels = 0) {
    all.push_back({std::move(name), std::move(purpose), kind, optional, length,
                   channels});
  };
  const auto number = [](int n) { return std::to_string(n); };
  // The spoken menu.
  add("menumusic",
      "Music looped under every menu; the D key turns it down and the U key "
      "up. It is stereo, lasts " +
          whole(kMenuMusicLength.min_seconds) + " to " +
          whole(kMenuMusicLength.max_seconds) +
          " seconds, and its end runs on into its start.",
      Kind::music, false, kMenuMusicLength, 2);
  add("move", "A click as the menu moves to the next or the previous item.",
      Kind::prompt);
  add("boing", "Heard when a menu cannot move past its first or last item.",
      Kind::prompt);
  add("enter",
      "Heard when Return chooses a menu item, and for each right key in a "
      "level. It must be shorter than " +
          whole(kEnterLength.max_seconds * 1000) +
          " ms, so that fast typing is heard.",
      Kind::prompt, false, kEnterLength);
  // The main menu and the mode menus.
  add("intro",
      "The opening, played once at the start: the menu music with the "
      "welcome spoken over it. Space skips it.",
      Kind::mixed);
  add("menuintro", "The main menu's introduction, spoken each time it opens.");
  add("play", "The main menu's item that starts a game.");
  add("helpfile", "The main menu's item that opens the help document.");
  add("exit", "The main menu's item that leaves the game.");
  add("thanks", "The farewell, spoken as the game closes.");
  add("modemenu",
      "The mode menu's introduction; that menu chooses the keys of a game.");
  add("arrows", "The mode menu's item for a game of the four arrow keys.");
  add("letters", "The mode menu's item for a game of the 26 letters.");
  add("numbers", "The mode menu's item for a game of the ten digits.");
  add("random", "The mode menu's item for a game of all " +
                    number(static_cast<int>(answer_keys().size())) +
                    " keys, mixed at random.");
  add("backtothemainmenu",
      "The mode menu's item that goes back to the main menu.");
  add("gametype",
      "The difficulty menu's introduction; that menu chooses how much time "
      "a level gives.");
  for (Difficulty d : kDifficulties) {
    add(difficulty_name(d),
        "The difficulty menu's item that gives the first "
        "level " +
            number(first_level_seconds(d)) + " seconds.");
  }
  add("playmode",
      "The replay menu's introduction; that menu chooses how each sequence "
      "is played back.");
  add("playhole",
      "The replay menu's item that plays the whole sequence at every level.");
  add("playlast",
      "The replay menu's item that plays only the newest item, then the "
      "first.");
  // Number words; the digits double as key names.
  for (int n = 0; n <= 9; ++n) {
    add(number(n), "The number " + number(n) +
                       ", said in level "
                       "announcements, and the name of the " +
                       number(n) + " key.");
  }
  for (int n = 10; n <= 20; ++n) {
    add(number(n), "The number " + number(n) +
                       ", said in level "
                       "announcements.");
  }
  for (int n = 30; n <= 90; n += 10) {
    add(number(n), "The number " + number(n) +
                       ", said alone and as the "
                       "tens of " +
                       number(n + 1) + " to " + number(n + 9) + ".");
  }
  add("hundred",
      "Said after 1 to make 100, the seconds that easy gives the "
      "first level.");
  // Key names other than the digits, which are number words too.
  for (const AnswerKey& key : answer_keys()) {
    if (!is_digit(key)) {
      add(key.name,
          "The name of the " + key.said +
              " key, said for each item of a sequence that is that key, so "
              "it must last under " +
              whole(kKeyNameLength.max_seconds) + " s.",
          Kind::speech, false, kKeyNameLength);
    }
  }
  // The game's announcements and feedback.
  add("thisislevel",
      "The first words of a level's announcement, before the "
      "level's number.");
  add("youhave",
      "Said in a level's announcement before the seconds the "
      "level gives.");
  add("seconds",
      "Said in a level's announcement after the seconds the "
      "level gives.");
  add("therewillbe",
      "Said in a level's announcement before the number of "
      "items.");
  add("items", "Said in a level's announcement after the number of items.");
  add("inthissequence",
      "The last words of a level's announcement; Return "
      "then starts the level.");
  add("yoursequenceis", "Said before the sequence is played to the player.");
  add("begin", "Said when the player may type the sequence back.");
  add("levelup", "Heard when a level is completed.", Kind::effect);
  add("win",
      "Music with a voice, played when a game is won at level " +
          number(kLevels) + ".",
      Kind::mixed);
  add("wrong", "Heard at a wrong key, which loses the game.", Kind::prompt);
  add("lose",
      "Music with a voice, played after the wrong key's sound when a "
      "game is lost.",
      Kind::mixed);

  // Numbers the game never says, and numbers that a pack may say as one
  // word (see getnumbers).
  add("and",
      "Optional. It joins the hundreds of a number above 100 to the "
      "rest; the game says no such number.",
      Kind::speech, true);
  add("thousand",
      "Optional. It is said in numbers from 1000 up; the game "
      "says no such number.",
      Kind::speech, true);
  for (int n = 21; n <= 99; ++n) {
    if (n % 10 == 0) continue;
    add(number(n),
        "Optional. The number " + number(n) +
            " as one word: a "
            "pack that holds it has the game say " +
            number(n) +
            " with it, "
            "instead of with " +
            number(n / 10 * 10) + " and " + number(n % 10) + ".",
        Kind::speech, true);
  }
  add("100",
      "Optional. One hundred as one word: a pack that holds it has "
      "the game say 100 with it, instead of with 1 and hundred.",
      Kind::speech, true);
  return all;
}

}  // namespace

std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::speech:
      return "speech";
    case Kind::prompt:
      return "prompt";
    case Kind::effect:
      return "effect";
    case Kind::music:
      return "music";
    case Kind::mixed:
      return "mixed";
  }
  return "music";
}

const std::vector<Recording>& recordings() {
  static const std::vector<Recording> all = make_recordings();
  return all;
}

const Recording* find_recording(std::string_view name) {
  const std::vector<Recording>& all = recordings();
  const auto it =
      std::find_if(all.begin(), all.end(),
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
