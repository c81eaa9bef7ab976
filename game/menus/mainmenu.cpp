// mainmenu.cpp: the top level of the game once the window is open.
#include "game/input/input.h"
#include "game/menus/menus.h"
#include "game/sound/play.h"

namespace zindrel {

void mainmenu(State& s) {
  s.zf = Archive::open("sounds.dat");
  play(s, "sounds/intro.ogg", 1, 0, 0);
  // Until the menus exist, the introduction plays and the window waits to
  // be closed.
  while (true) {
    piggy(s);
    if (key_pressed(s, kSpace)) s.os.halt(1);
    s.os.sleep(0.001);
  }
}

}  // namespace zindrel
