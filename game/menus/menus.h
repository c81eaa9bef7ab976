// menus.h: the main menu, which runs the game from start to exit.
#pragma once

#include "game/startup/state.h"

namespace zindrel {

// Opens the sound archive, plays the opening introduction and then offers
// the main menu until the player leaves. Never returns: the process ends by
// throwing Exit.
[[noreturn]] void mainmenu(State& s);

}  // namespace zindrel
