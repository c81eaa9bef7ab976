// sleep_floor.cpp: a loop that does nothing but sleep one menu pass at a
// time, as the game's waiting loops do at the least; bench/idle-cpu
// measures it beside the game as the floor of what such a wait costs.
//
// sleep_floor [SECONDS]: runs that long (12 s unless told), then ends.
#include <cstdio>
#include <cstdlib>

#include "game/menus/menu.h"
#include "game/platform/sdl_platform.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 12.0;
  if (seconds <= 0) {
    std::fprintf(stderr, "sleep_floor: not a number of seconds: %s\n", argv[1]);
    return 1;
  }
  zindrel::SdlPlatform os;  // its clock and its sleep, SDL left unstarted
  const double end = os.now() + seconds;
  while (os.now() < end) os.sleep(zindrel::kMenuPoll);
  return 0;
}
