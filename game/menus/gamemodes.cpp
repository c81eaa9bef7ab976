// gamemodes.cpp: the mode, difficulty and replay-mode menus before a game.
#include <string>
#include <vector>

#include "game/level/level.h"
#include "game/menus/menu.h"
#include "game/menus/menus.h"

namespace zindrel {
namespace {

std::vector<std::string> mode_items() {
  std::vector<std::string> items;
  for (GameType t : kGameTypes) items.emplace_back(game_type_name(t));
  return items;
}

std::vector<std::string> difficulty_items() {
  std::vector<std::string> items;
  for (Difficulty d : kDifficulties) items.emplace_back(difficulty_name(d));
  return items;
}

}  // namespace

void gamemodes(State& s) {
  std::vector<std::string> choices = mode_items();
  choices.push_back("backtothemainmenu");
  const int r = menu(s, choices, "modemenu");
  if (r > static_cast<int>(std::size(kGameTypes))) return;  // back
  s.gametype = static_cast<GameType>(r);
  // No way back from here: once a mode is chosen, a game follows.
  const auto difficulty =
      static_cast<Difficulty>(menu(s, difficulty_items(), "gametype"));
  const auto replay =
      static_cast<Replay>(menu(s, {"playhole", "playlast"}, "playmode"));
  game(s, difficulty, replay);
}

}  // namespace zindrel
