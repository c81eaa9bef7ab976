// start_up.cpp: opening what the game needs of its platform, in order.
#include "game/core/facts.h"
#include "game/startup/main.h"

namespace zindrel {

void start_up(State& s) {
  s.os.open_audio(kAudioFormat);
  s.os.start_video();
  s.os.open_window(kWindowWidth, kWindowHeight);
  s.os.set_caption(kCaption);
}

}  // namespace zindrel
