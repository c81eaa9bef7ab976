// play.h: playing one recording of the sound archive on a mixer channel.
#pragma once

#include <string_view>

#include "game/state/state.h"

namespace zindrel {

inline constexpr int kLoopRepeats = 20;  // a looped sound plays 21 times

// How often play() plays a recording.
enum class Repeat {
  once,
  looped  // kLoopRepeats more times after the first
};

// When play() returns.
enum class Wait {
  none,         // at once, the sound playing on
  until_silent  // once the channel is silent, calling piggy meanwhile
};

// Plays the recording named `osound` (a base name: "enter") on `channel`,
// cutting off what played there, `repeat` times; returns as `wait` says.
// `pan` places the sound: 0 centre, positive right, negative left. Every
// call leaves the channel at full volume.
//
// Throws Error naming the archive and entry if the archive is not open, the
// entry is missing or damaged, or its sound cannot be decoded, and if
// `channel` is not one of the mixer's channels.
void play(State& s, std::string_view osound, int channel, Repeat repeat,
          Wait wait, double pan = 0.0);

}  // namespace zindrel
