// play_stamps.cpp: a shim, loaded with LD_PRELOAD into the game, that
// writes a line "SECONDS WHAT CHANNEL" to the file named by
// ZINDREL_STAMPS as each call below returns: "play" for a sound started
// on a channel, "music" for the music started, "halt" for the music halted.
// With ZINDREL_STAMPS_DETAIL set, also "wake" for a poll() that found a
// descriptor ready, and "decode" and "decoded" around each decoding, which
// split a key's time; each stamp is a write() that the answer then waits
// for, so the detail is off when the whole is timed. SECONDS is
// CLOCK_MONOTONIC, the clock that bench/latency stamps its key presses and
// close requests with.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct Mix_Chunk;
struct _Mix_Music;

namespace {

int stamps() {
  static const int fd = [] {
    const char* path = std::getenv("ZINDREL_STAMPS");
    return path == nullptr
               ? -1
               : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }();
  return fd;
}

bool detail() {
  static const bool on = std::getenv("ZINDREL_STAMPS_DETAIL") != nullptr;
  return on;
}

void stamp(const char* what, int channel) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%lld.%09ld %s %d\n",
                              static_cast<long long>(now.tv_sec), now.tv_nsec,
                              what, channel);
  if (stamps() >= 0 && n > 0)
    (void)!write(stamps(), line, static_cast<size_t>(n));
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops,
                                    int ticks) {
  static const auto real =
      next<int (*)(int, Mix_Chunk*, int, int)>("Mix_PlayChannelTimed");
  const int result = real(channel, chunk, loops, ticks);
  stamp("play", channel);
  return result;
}

extern "C" int poll(pollfd* fds, nfds_t n, int timeout) {
  static const auto real = next<int (*)(pollfd*, nfds_t, int)>("poll");
  const int result = real(fds, n, timeout);
  if (result > 0 && detail()) stamp("wake", result);
  return result;
}

extern "C" Mix_Chunk* Mix_LoadWAV_RW(void* src, int freesrc) {
  static const auto real = next<Mix_Chunk* (*)(void*, int)>("Mix_LoadWAV_RW");
  if (detail()) stamp("decode", 0);
  Mix_Chunk* chunk = real(src, freesrc);
  if (detail()) stamp("decoded", 0);
  return chunk;
}

extern "C" int Mix_FadeInMusicPos(_Mix_Music* music, int loops, int ms,
                                  double position) {
  static const auto real =
      next<int (*)(_Mix_Music*, int, int, double)>("Mix_FadeInMusicPos");
  const int result = real(music, loops, ms, position);
  stamp("music", -1);
  return result;
}

extern "C" int Mix_HaltMusic() {
  static const auto real = next<int (*)()>("Mix_HaltMusic");
  const int result = real();
  stamp("halt", -1);
  return result;
}
