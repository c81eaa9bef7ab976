// display_hints.cpp: the environment's displays, and standard error held in
// a temporary file.
#include "game/platform/sdl/display_hints.h"

#include <cstdlib>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace zindrel {
namespace {

std::string named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? value : "";
}

}  // namespace

std::string no_display_reason() {
  const std::string x = named("DISPLAY"), wayland = named("WAYLAND_DISPLAY");
  if (x.empty() && wayland.empty()) {
    return "no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is "
           "set); start Zindrel from a desktop session (or set DISPLAY)";
  }
  std::string which;
  if (!x.empty()) which = "DISPLAY=" + x;
  if (!wayland.empty())
    which += (which.empty() ? "" : " nor ") + ("WAYLAND_DISPLAY=" + wayland);
  return (x.empty() || wayland.empty()
              ? "the display " + which + " does not answer"
              : "neither display " + which + " answers") +
         " (no display server runs there, or it lets no one else in); start "
         "Zindrel from the desktop session on it, or name a display that "
         "answers";
}

bool no_display_named() {
#ifdef _WIN32
  return false;
#else
  for (const char* variable :
       {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SDL_VIDEODRIVER"}) {
    if (!named(variable).empty()) return false;
  }
  return true;
#endif
}

HeldErrors::HeldErrors() {
#ifndef _WIN32
  std::fflush(stderr);
  held_ = std::tmpfile();
  if (held_ == nullptr) return;  // then nothing is held
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(fileno(held_), STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    std::fclose(held_);
    held_ = nullptr;
  }
#endif
}

HeldErrors::~HeldErrors() { give_back(false); }

void HeldErrors::pass_on() { give_back(true); }

void HeldErrors::give_back(bool write) {
#ifndef _WIN32
  if (held_ == nullptr) return;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  if (write) {
    std::rewind(held_);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, held_)) > 0;)
      std::fwrite(buffer, 1, n, stderr);
    std::fflush(stderr);
  }
  std::fclose(held_);
  held_ = nullptr;
#else
  (void)write;  // nothing is held where the desktop is always there
  (void)held_;
  (void)saved_;
#endif
}

}  // namespace zindrel
