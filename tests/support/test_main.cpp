// test_main.cpp: the entry point of every test program. Tests that touch
// the real SDL run on its dummy drivers, whoever starts them (ctest or a
// hand): no display, no sound card. A driver named in the environment wins.
#include <gtest/gtest.h>

#include "game/core/environment.h"

int main(int argc, char** argv) {
  zindrel::set_default_env("SDL_AUDIODRIVER", "dummy");
  zindrel::set_default_env("SDL_VIDEODRIVER", "dummy");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
