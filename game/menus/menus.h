// menus.h: the main menu, which runs the game from start to exit, and the
// mode menus that lead to a game.
#pragma once

#include "game/state/state.h"

namespace zindrel {

// Opens the sound archive "sounds.dat" of the working directory, plays the
// opening introduction (Space cuts it short; any other key stays recorded
// for the main menu) and then offers the main menu until the player leaves.
// Never returns: "exit" plays "thanks" to its end, closes the archive, stops
// the video and throws Exit{0}; a close request ends the process in piggy.
// Throws Error if the archive cannot be opened, a sound cannot be played or
// the help document cannot be opened.
[[noreturn]] void mainmenu(State& s);

// Asks for the mode, the difficulty and the replay mode, stores the mode in
// s.gametype and plays one game with the other two. Returns after the game,
// or at once, with nothing changed, if the player goes back from the mode
// menu.
void gamemodes(State& s);

}  // namespace zindrel
