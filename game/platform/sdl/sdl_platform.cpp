// sdl_platform.cpp: the game's platform on SDL 1.2: start-up and shut-down,
// the window and its events, and the rest of the machine. The sound output
// is in sdl_sound.cpp, waiting in wait_posix.cpp.
#include "game/platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "game/core/environment.h"
#include "game/core/error.h"
#include "game/core/regular_file.h"
#include "game/platform/opener/opener.h"
#include "game/platform/sdl/display_hints.h"

namespace zindrel {
namespace {

static_assert(kKeyDownEvent == SDL_KEYDOWN && kQuitEvent == SDL_QUIT &&
              kUserEvent == SDL_USEREVENT);

// SDL's video drivers whose window exists nowhere and gets no keys. SDL
// 1.2's "dummy" is served by SDL 2's "offscreen", so either name asks for
// either.
bool keyless(const std::string& driver) {
  return strcasecmp(driver.c_str(), "dummy") == 0 ||
         strcasecmp(driver.c_str(), "offscreen") == 0;
}

// True if SDL_VIDEODRIVER names a keyless driver among its names.
bool keyless_asked_for() {
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  std::istringstream names(wanted != nullptr ? wanted : "");
  for (std::string name; std::getline(names, name, ',');) {
    if (keyless(name)) return true;
  }
  return false;
}

// The window is never drawn in, yet SDL 1.2 on SDL 2 gives every window a
// renderer, and SDL 2 picks OpenGL first: without a GPU driver that is
// Mesa's software one, 75 MB, a thread a core and 70 ms of every start.
// SDL 2's software renderer needs none where the video driver has a
// framebuffer of its own, as X's has. Both settings are needed: the
// software renderer alone still reaches OpenGL through a texture standing
// in for the framebuffer, and the framebuffer's setting alone leaves OpenGL
// SDL 2's first choice. Wayland's driver has no framebuffer, and SDL 2 falls
// back to OpenGL there. A player's own settings stand.
void draw_without_opengl() {
  set_default_env("SDL_RENDER_DRIVER", "software");
  set_default_env("SDL_FRAMEBUFFER_ACCELERATION", "0");
}

}  // namespace

SdlPlatform::SdlPlatform()
    : keeper_(
          mixer_, [this] { return now(); },
          [](const std::string& line) {
            std::fprintf(stderr, "zindrel: %s\n", line.c_str());
          }),
      random_(std::random_device{}()) {
  // The settings SDL reads from the environment are made here, before the
  // sound output starts SDL's threads: a thread reading the environment
  // while it is changed can crash.
  //
  // Docks and window switchers name the window by its class, which would
  // otherwise be the program's file name, "run". A class set by the player
  // stands.
  set_default_env("SDL_VIDEO_X11_WMCLASS", "zindrel");
  set_default_env("SDL_VIDEO_WAYLAND_WMCLASS", "zindrel");
  draw_without_opengl();
}

SdlPlatform::~SdlPlatform() {
  if (!shut_down_) shut_down();
}

void SdlPlatform::start_video() {
  HeldErrors drivers_lines;  // passed on once a driver serves
  // No SDL_INIT_TIMER: the game keeps its own time, and SDL 1.2's timers
  // on Windows wake a thread of theirs a hundred times a second.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw Error(std::string("cannot start the video: ") + SDL_GetError());
  }
  // With no display, SDL falls back to a window that exists nowhere: the
  // game would run unheard of keys, and only a signal would end it. Such a
  // driver is used only when the environment asks for it by name.
  char name[64] = "";
  const std::string driver =
      SDL_VideoDriverName(name, sizeof name) != nullptr ? name : "";
  if (keyless(driver) && !keyless_asked_for()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The player needs the way out, not which of SDL's drivers was left.
    throw Error("cannot open the window, which takes the game's keys: " +
                no_display_reason());
  }
  drivers_lines.pass_on();
  watch_signals();
}

void SdlPlatform::open_window(int width, int height) {
  // The surface is never drawn into; SDL keeps it for as long as the window.
  if (SDL_SetVideoMode(width, height, 0, 0) == nullptr) {
    throw Error(std::string("cannot open the window: ") + SDL_GetError());
  }
  find_window_events();
}

void SdlPlatform::set_caption(const std::string& caption) {
  SDL_WM_SetCaption(caption.c_str(), caption.c_str());
}

void SdlPlatform::stop_video() {
  unwatch_video();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlPlatform::shut_down() {
  keeper_.close();
  unwatch_video();
  SDL_Quit();
  shut_down_ = true;
}

void SdlPlatform::post_user_event() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  if (SDL_PushEvent(&event) != 0) {
    throw Error(std::string("cannot post an event: ") + SDL_GetError());
  }
}

std::vector<Event> SdlPlatform::take_events() {
  SDL_PumpEvents();
  std::vector<Event> events;
  // Events are taken this many at a time, until none is left.
  constexpr int kBatch = 32;
  SDL_Event batch[kBatch];
  int n;
  while ((n = SDL_PeepEvents(batch, kBatch, SDL_GETEVENT, SDL_ALLEVENTS)) > 0) {
    for (int i = 0; i < n; ++i) {
      Event e{batch[i].type, 0};
      if (batch[i].type == SDL_KEYDOWN) e.sym = batch[i].key.keysym.sym;
      events.push_back(e);
    }
  }
  // Events already taken are handed over even if a later read fails: one
  // of them may be the close request.
  if (n < 0 && events.empty()) {
    throw Error(std::string("cannot read events: ") + SDL_GetError());
  }
  return events;
}

void SdlPlatform::flush_streams() {
  std::fflush(stdout);
  std::fflush(stderr);
}

void SdlPlatform::wait(double deadline, int channel) {
  block(deadline, channel, false);
}

bool SdlPlatform::wait_for_quit(double deadline) {
  return block(deadline, kNoChannel, true);
}

bool SdlPlatform::event_pending(bool only_quit) {
  SDL_PumpEvents();
  SDL_Event event;
  return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT,
                        only_quit ? Uint32{SDL_QUITMASK} : SDL_ALLEVENTS) > 0;
}

double SdlPlatform::now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int SdlPlatform::random(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

std::string SdlPlatform::working_directory() {
  // In UTF-8, as the game's file calls take names, with any standard
  // library: with some, string() gives the Windows code page instead.
  const std::u8string folder = std::filesystem::current_path().u8string();
  return std::string(folder.begin(), folder.end());
}

std::vector<std::uint8_t> SdlPlatform::read_file(const std::string& path,
                                                 std::uint64_t limit) {
  return read_regular_file(path, limit);
}

void SdlPlatform::open_document(const std::string& path) {
  open_with_desktop(path);
}

}  // namespace zindrel
