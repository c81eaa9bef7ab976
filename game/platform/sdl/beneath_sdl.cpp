// beneath_sdl.cpp: the SDL 2 library under SDL 1.2, and ALSA, reached by
// name in the libraries already loaded, so that nothing links them.
#include "game/platform/sdl/beneath_sdl.h"

#include <SDL.h>
#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace zindrel {
namespace {

// A function of the SDL 2 library already loaded under SDL 1.2, if it is.
void* sdl2_function(const char* name) {
#ifdef _WIN32
  (void)name;
  return nullptr;
#else
  void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  return sdl2 == nullptr ? nullptr : dlsym(sdl2, name);
#endif
}

extern "C" void quiet_alsa(const char*, int, const char*, int, const char*,
                           ...) {}

}  // namespace

DeviceStatus find_device_status() {
  return reinterpret_cast<DeviceStatus>(
      sdl2_function("SDL_GetAudioDeviceStatus"));
}

// The ALSA library prints its own complaints before SDL gives up on it.
void quieten_alsa() {
#ifndef _WIN32
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW);
  if (alsa == nullptr) return;  // kept open: SDL loads the same library
  using SetHandler = int (*)(decltype(&quiet_alsa));
  auto set =
      reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(quiet_alsa);
#endif
}

// SDL 1.2 on SDL 2 counts an audio start-up that failed as done: every
// later one reports success with no audio started, until the audio is quit.
// That quit takes a reference to the event queue that the start-up never
// took, and a few of them stop the queue, with every key and close request
// on it. SDL 2's own start-up of the queue pays for that reference first.
void forget_failed_start() {
  using InitSubSystem = int (*)(std::uint32_t);
  constexpr std::uint32_t kSdl2Events = 0x4000;
  static const auto init =
      reinterpret_cast<InitSubSystem>(sdl2_function("SDL_InitSubSystem"));
  if (init != nullptr) init(kSdl2Events);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace zindrel
