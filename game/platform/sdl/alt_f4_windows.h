// alt_f4_windows.h: Alt+F4 as the close request it is on Windows.
#pragma once

namespace zindrel {

// Makes Alt+F4 in SDL's open window the close request that Windows makes
// of it elsewhere, which then reaches the game as any other: SDL 1.2 keeps
// the system's key-downs to itself and never lets Windows see that one.
// Every other key, Alt among them, still reaches the game. Does nothing if
// SDL names no window.
void close_on_alt_f4();

}  // namespace zindrel
