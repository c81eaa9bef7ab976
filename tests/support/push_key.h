// push_key.h: a key press through SDL's own event queue.
#pragma once

namespace zindrel::testing {

// Puts a key-down event for `sym` on SDL's event queue, where the real
// platform reads it as it would a player's key. A full queue fails the test.
void push_key(int sym);

}  // namespace zindrel::testing
