// mixer_floor.cpp: the mixer playing the menu music while the main thread
// sleeps, and nothing else; bench/idle-cpu measures it beside the game as
// the floor that no wait of the game can go below.
//
// mixer_floor [SECONDS]: in a folder holding sounds.dat, plays its menu
// music for that long (12 s unless told), then ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

#include "game/core/facts.h"
#include "game/pack/archive.h"
#include "game/pack/load_sound.h"
#include "game/platform/sdl/sdl_platform.h"
#include "game/sound/play.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 12.0;
  if (seconds <= 0) {
    std::fprintf(stderr, "mixer_floor: not a number of seconds: %s\n", argv[1]);
    return 1;
  }
  try {
    zindrel::SdlPlatform os;
    os.open_audio(zindrel::kAudioFormat);
    const auto archive = zindrel::Archive::open(zindrel::kArchiveFile);
    os.play_sound(1, zindrel::load_sound(*archive, "menumusic"),
                  zindrel::kLoopRepeats);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mixer_floor: %s\n", e.what());
    return 1;
  }
  return 0;
}
