// keys.h: the keys a player can answer with and the items each mode draws.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/core/game_type.h"

namespace zindrel {

// Key symbol to key name for the 47 keys that count as answers. Right Alt,
// Space, Escape, the keypad and the rest have no entry and are never taken.
std::map<int, std::string> key_table();

// The items of the mode `gametype`, in the order their indices pick them.
const std::vector<std::string>& items(GameType gametype);

}  // namespace zindrel
