// run.cpp: the program the player starts. It runs the game and turns how the
// game ended into the exit status.
#include <exception>

#include "game/core/error.h"
#include "game/startup/main.h"
#include "launcher/system.h"

int main() {
  zindrel::launcher::connect_output();
  try {
    zindrel::main();
    return 0;
  } catch (const zindrel::Exit& exit) {
    return exit.status;
  } catch (const std::exception& e) {
    zindrel::launcher::report_fatal(e.what());
    return 1;
  }
}
