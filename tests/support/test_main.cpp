// test_main.cpp: the entry point of every test program. Tests that touch
// the real SDL run on its dummy drivers, whoever starts them (ctest or a
// hand): no display, no sound card. A driver named in the environment wins.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
