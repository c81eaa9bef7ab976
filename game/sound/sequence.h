// sequence.h: spoken numbers and interruptible lists of sounds.
#pragma once

#include <string>
#include <vector>

#include "game/startup/state.h"

namespace zindrel {

inline constexpr double kSequencePoll = 0.1;  // seconds between polls

// The number words that speak `number`, in order: "7"; "40", "5";
// "1", "hundred"; "3", "hundred", "and", "40", "5"; "2", "thousand",
// "3", "hundred". A number of 20 or less (negatives included), or a whole
// ten up to 90, is one word, its decimal text. From a million up, and for
// negatives, there are no recordings: the list is the decimal text alone.
std::vector<std::string> getnumbers(int number);

// Speaks `number` on channel 3, each word waited for; no key stops it, and
// keys pressed meanwhile stay recorded. Throws Error as play does.
void playnumbers(State& s, int number);

// Plays `args` one after another on channel 4, polling every kSequencePoll
// seconds; a close request ends the process at once. Return or Space stops
// it at the next poll and is consumed; other keys stay recorded. Leaves channel 4 silent. Throws Error as play does, once the
// items before the failing one have played.
void playsequence(State& s, const std::vector<std::string>& args);

}  // namespace zindrel
