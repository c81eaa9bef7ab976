// main.cpp: start-up on SDL, and the hand-over to the main menu.
#include "game/startup/main.h"

#include "game/menus/menus.h"
#include "game/platform/sdl/sdl_platform.h"

namespace zindrel {

void main() {
  SdlPlatform sdl;
  State s(sdl);
  start_up(s);
  mainmenu(s);
}

}  // namespace zindrel
