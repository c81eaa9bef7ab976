// sequence.h: spoken numbers and interruptible lists of sounds.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/pack/number_words.h"
#include "game/state/state.h"

namespace zindrel {

inline constexpr double kSequencePoll = 0.1;  // seconds between polls

// The whole numbers of the open sound archive; none when it is not open.
std::set<int> whole_numbers(const State& s);

// Speaks `number` on channel 3 in the open pack's words (its whole numbers
// included), each word waited for; no key stops it, and
// keys pressed meanwhile stay recorded. Throws Error as play does.
void playnumbers(State& s, int number);

// Plays `args` one after another on channel 4, polling every kSequencePoll
// seconds; a close request ends the process at once. Return or Space stops
// it at the next poll and is consumed; other keys stay recorded. Leaves channel
// 4 silent. Throws Error as play does, once the items before the failing one
// have played.
void playsequence(State& s, const std::vector<std::string>& args);

}  // namespace zindrel
