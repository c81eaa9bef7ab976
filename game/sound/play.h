// play.h: playing one recording of the sound archive on a mixer channel.
#pragma once

#include <string_view>

#include "game/state/state.h"

namespace zindrel {

inline constexpr int kLoopRepeats = 20;     // a looped sound plays 21 times

// Plays the recording named `osound` on `channel`, cutting off what played
// there. `loop` equal to 1 repeats it kLoopRepeats more times; `wait` equal
// to 1 returns only once the channel is silent, calling piggy whenever an
// event comes meanwhile. Any other value counts as off. `pan` places
// the sound: 0 centre, positive right, negative left. Every call leaves the
// channel at full volume.
//
// Throws Error naming the archive and entry if the archive is not open, the
// entry is missing or damaged, or its sound cannot be decoded, and if
// `channel` is not one of the mixer's channels.
void play(State& s, std::string_view osound, int channel, int loop, int wait,
          double pan = 0.0);

}  // namespace zindrel
