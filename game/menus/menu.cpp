// menu.cpp: the spoken menu.
#include "game/menus/menu.h"

#include <cmath>

#include "game/core/error.h"
#include "game/input/input.h"
#include "game/sound/play.h"

namespace zindrel {
namespace {

// The menu music is a looping sound on channel 1, not the platform's music
// (the countdown's stream), and its volume is that channel's.
void set_menu_music_volume(State& s, double fraction) {
  s.os.set_volume(1, static_cast<int>(std::lround(fraction * kFullVolume)));
}

double menu_music_volume(State& s) {
  return s.os.volume(1) / static_cast<double>(kFullVolume);
}

// d and u compare what the mixer holds, not mvol, and strictly; mvol then
// keeps what the mixer reports back, which rounding may have moved.
void volume_down(State& s) {
  const double now = menu_music_volume(s);
  if (now < kVolumeStep) {
    set_menu_music_volume(s, 0.0);
    s.mvol = 0.0;
    return;
  }
  set_menu_music_volume(s, now - kVolumeStep);
  s.mvol = menu_music_volume(s);
}

void volume_up(State& s) {
  const double now = menu_music_volume(s);
  if (now > 1.0 - kVolumeStep) {
    set_menu_music_volume(s, 1.0);
    s.mvol = 1.0;
    return;
  }
  set_menu_music_volume(s, now + kVolumeStep);
  s.mvol = menu_music_volume(s);
}

}  // namespace

int menu(State& s, const std::vector<std::string>& items,
         const std::string& text) {
  if (items.empty())
    throw Error("cannot offer the menu " + text + ": it has no items");
  const std::size_t last = items.size();
  play(s, "menumusic", 1, Repeat::looped, Wait::none);
  play(s, text, 3, Repeat::once, Wait::none);
  set_menu_music_volume(s, s.mvol);
  std::size_t position =
      1;  // not spoken: the player hears only the introduction

  while (true) {
    piggy(s);
    if (key_pressed(s, kKeyD)) volume_down(s);
    if (key_pressed(s, kKeyU)) volume_up(s);
    if (key_pressed(s, kUp)) {
      if (position == 1) {
        play(s, "boing", 4, Repeat::once, Wait::none);
      } else {
        play(s, "move", 2, Repeat::once, Wait::none);
        --position;
      }
      play(s, items[position - 1], 3, Repeat::once, Wait::none);
    }
    if (key_pressed(s, kDown)) {
      if (position == last) {
        play(s, "boing", 4, Repeat::once, Wait::none);
      } else {
        play(s, "move", 2, Repeat::once, Wait::none);
        ++position;
      }
      play(s, items[position - 1], 3, Repeat::once, Wait::none);
    }
    if (key_pressed(s, kReturn)) {
      play(s, "enter", 3, Repeat::once, Wait::none);
      s.os.halt(1);
      return static_cast<int>(position);
    }
    s.os.wait(kNever, kNoChannel);
  }
}

}  // namespace zindrel
