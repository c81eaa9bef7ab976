// gamemodes.cpp: the mode, difficulty and replay-mode menus before a game.
#include <cstddef>
#include <string>
#include <vector>

#include "game/level/level.h"
#include "game/menus/menu.h"
#include "game/menus/menus.h"

namespace zindrel {
namespace {

std::vector<std::string> difficulty_items() {
  std::vector<std::string> items;
  for (Difficulty d : kDifficulties) items.emplace_back(difficulty_name(d));
  return items;
}

}  // namespace

void gamemodes(State& s) {
  static const std::vector<std::string> modes = {"arrows", "letters", "numbers",
                                                 "random"};
  std::vector<std::string> choices = modes;
  choices.push_back("backtothemainmenu");
  int r = menu(s, choices, "modemenu");
  if (r > static_cast<int>(modes.size())) return;  // back to the main menu
  s.gametype = modes[static_cast<std::size_t>(r - 1)];
  // No way back from here: once a mode is chosen, a game follows.
  const auto difficulty =
      static_cast<Difficulty>(menu(s, difficulty_items(), "gametype"));
  const auto replay =
      static_cast<Replay>(menu(s, {"playhole", "playlast"}, "playmode"));
  game(s, difficulty, replay);
}

}  // namespace zindrel
