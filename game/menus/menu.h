// menu.h: the one spoken menu that every choice of the game is made in.
#pragma once

#include <string>
#include <vector>

#include "game/state/state.h"

namespace zindrel {

inline constexpr double kVolumeStep = 0.1;  // one press of d or u

// Offers `items` (sound names, at least one) after the introduction `text`
// over the looping menu music on channel 1, set to s.mvol. Up and down move
// through the items without wrapping ("move" on channel 2, "boing" on 4 at
// either end) and speak the current item on channel 3; d and u step the
// music's volume and keep what the mixer reports back in s.mvol. Returns
// the position, counted from 1, of the item current when Return is pressed,
// after playing "enter" and halting the music. There is no other way out
// but a close request, which ends the process in piggy. Throws Error as
// play does.
int menu(State& s, const std::vector<std::string>& items,
         const std::string& text);

}  // namespace zindrel
