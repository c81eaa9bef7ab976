// run.cpp: the program the player starts. It runs the game and turns how the
// game ended into the exit status.
#include <cstdio>
#include <exception>

#include "game/core/error.h"
#include "game/startup/main.h"

int main() {
  try {
    zindrel::main();
    return 0;
  } catch (const zindrel::Exit& exit) {
    return exit.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zindrel: %s\n", e.what());
    return 1;
  }
}
