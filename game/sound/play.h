// play.h: playing one recording of the sound archive on a mixer channel.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/state/state.h"

namespace zindrel {

inline constexpr int kLoopRepeats = 20;     // a looped sound plays 21 times
// The most a recording may inflate to. The longest of the game's own, the
// menu music, is 254 KiB; this leaves room for four minutes of music at
// 256 kbit/s, and keeps the worst entry under it (a valid recording padded
// with zeros) to some tens of milliseconds a play. An entry that would
// inflate past it is refused, not allocated.
inline constexpr std::uint64_t kMaxEntryBytes = 8u << 20;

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

// Reads and inflates the entry of the sound `osound` from `archive`: the
// bytes of one sound file, ready to decode. Throws Error as play does.
std::vector<std::uint8_t> load_sound(const Archive& archive,
                                     std::string_view osound);

}  // namespace zindrel
