// main.h: the game's entry operation and its start-up.
#pragma once

#include "game/state/state.h"

namespace zindrel {

// Runs the whole game on the real platform: start-up, then the main menu
// for the rest of the process's life. Failures leave as Error; the end of
// the process as Exit.
void main();

// Opens the sound output (before the rest of SDL), starts video, events and
// timers, and opens the captioned window.
void start_up(State& s);

}  // namespace zindrel
