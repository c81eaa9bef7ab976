// Start-up on the real SDL, with its dummy drivers: the window it opens.
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/platform/sdl/sdl_platform.h"
#include "game/startup/main.h"

namespace zindrel {
namespace {

TEST(StartUp, OnSdlTheWindowHasItsSizeAndCaption) {
  SdlPlatform sdl;
  State s(sdl);
  start_up(s);
  SDL_Surface* surface = SDL_GetVideoSurface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->w, 400);
  EXPECT_EQ(surface->h, 300);
  char* title = nullptr;
  char* icon = nullptr;
  SDL_WM_GetCaption(&title, &icon);
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title, "Zindrel. By Corvath.");
}

}  // namespace
}  // namespace zindrel
