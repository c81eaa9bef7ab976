// main.cpp: start-up, and the hand-over to the main menu.
#include "game/startup/main.h"

#include "game/core/facts.h"
#include "game/menus/menus.h"
#include "game/platform/sdl/sdl_platform.h"

namespace zindrel {

void start_up(State& s) {
  s.os.open_audio(kAudioFormat);
  s.os.start_video();
  s.os.open_window(kWindowWidth, kWindowHeight);
  s.os.set_caption(kCaption);
}

void main() {
  SdlPlatform sdl;
  State s(sdl);
  start_up(s);
  mainmenu(s);
}

}  // namespace zindrel
