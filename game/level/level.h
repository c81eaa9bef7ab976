// level.h: the timed sequence game.
#pragma once

#include "game/core/difficulty.h"
#include "game/state/state.h"

namespace zindrel {

// How the sequence is played back before the player types it, as the replay
// menu offers them, from its first item.
enum class Replay {
  whole = 1,        // every item, in order
  newest_and_first  // the item the level added last, then the first one
};

// Plays one whole game of up to kLevels levels in the mode s.gametype, with
// the time `difficulty` allows and the sequence played back as `replay`
// says. Returns once the game is won, lost or abandoned with Escape; an
// abandoned game leaves the countdown track playing.
//
// Throws Error at a level start if no game type was chosen, or if the
// countdown track cannot be loaded; and as play does.
void game(State& s, Difficulty difficulty, Replay replay);

}  // namespace zindrel
