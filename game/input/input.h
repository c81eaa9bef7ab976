// input.h: the event pump and the key checks that every waiting loop uses.
//
// A loop calls piggy once per pass and then asks key_pressed about each key
// it reacts to. One key is recorded at a time, in State::keypress; a test
// consumes it only on a match, so a key that no test of the current loop
// asks for stays recorded for the next loop that does.
#pragma once

#include "game/core/key_symbols.h"
#include "game/state/state.h"

namespace zindrel {

// Takes every pending event without waiting and records the key symbol of
// the last key-down in s.keypress. A quit request shuts SDL down and ends
// the process with status 0 (throws Exit); piggy then never returns. Errors
// while the batch is handled are dropped; unhandled events of it are lost.
void piggy(State& s);

// 1 if s.keypress holds `key`, which is then consumed (set to 0); else 0.
int key_pressed(State& s, int key);

// Waits `seconds` without reading keys: those pressed meanwhile stay queued
// for the next piggy. A close request ends the process at once, as in piggy.
void pause_for(State& s, double seconds);

}  // namespace zindrel
