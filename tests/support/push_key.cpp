// push_key.cpp: key presses through SDL's event queue.
#include "tests/support/push_key.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace zindrel::testing {

void push_key(int sym) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = static_cast<SDLKey>(sym);
  ASSERT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError();
}

}  // namespace zindrel::testing
