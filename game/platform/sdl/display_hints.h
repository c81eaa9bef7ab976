// display_hints.h: what the player is told when there is no display for
// the window, and keeping the drivers' own lines out of it.
#pragma once

#include <cstdio>
#include <string>

namespace zindrel {

// Why there is no display to show the window on, and what to do: the
// display that DISPLAY or WAYLAND_DISPLAY names does not answer, or none is
// named.
std::string no_display_reason();

// True when nothing names a display or a video driver: no window can open.
// Never on Windows, whose desktop is always there.
bool no_display_named();

// While it lives, what is written on standard error is held back; passed
// on by pass_on, dropped otherwise. SDL tries one video driver after
// another, and a library beneath one may write a line of its own as it
// fails (libwayland: "error: XDG_RUNTIME_DIR is invalid or not set in the
// environment."), which says nothing to a player when another driver then
// serves, and less than the game's own line when none does.
class HeldErrors {
 public:
  HeldErrors();
  ~HeldErrors();
  HeldErrors(const HeldErrors&) = delete;
  HeldErrors& operator=(const HeldErrors&) = delete;

  void pass_on();

 private:
  void give_back(bool write);
  std::FILE* held_ = nullptr;
  int saved_ = -1;  // the real standard error, while it is held
};

}  // namespace zindrel
