// key_pressed.cpp: testing, and consuming, the recorded key.
#include "game/input/input.h"

namespace zindrel {

int key_pressed(State& s, int key) {
  if (s.keypress == 0) return 0;
  if (s.keypress != key) return 0;
  s.keypress = 0;
  return 1;
}

}  // namespace zindrel
