// level.h: the timed sequence game.
#pragma once

#include "game/state/state.h"

namespace zindrel {

// Plays one whole game of up to twenty levels in the mode s.gametype, with
// difficulty `t` (1 easy, 2 normal, 3 hard) and replay mode `rt` (1 the whole
// sequence, any other value its last and first item). Returns once the game
// is won, lost or abandoned with Escape; an abandoned game leaves the
// countdown track playing.
//
// Throws Error at a level start if s.gametype is not one of "arrows",
// "letters", "numbers", "random", or if the countdown track cannot be
// loaded; and as play does.
void game(State& s, int t, int rt);

}  // namespace zindrel
