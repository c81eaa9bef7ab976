// wait_posix.cpp: waiting without waking, on SDL 1.2, SDL_mixer and POSIX.
//
// A wait blocks in poll() on two descriptors: the X connection, which is
// readable when the window's events arrive, and a pipe that the mixer's
// thread writes to when a channel ends and that a signal handler writes to
// when SDL turns a signal into a close request. Events the game posts itself
// are on SDL's queue before any wait begins, so a look at the queue finds
// them. Where the window has no descriptor (a driver without X), the wait
// polls the pipe in steps of 40 ms instead. While the sound output is open,
// or lost, a wait also ends once a second to look at it (sound_keeper.h).
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>

#include "game/platform/sdl/sdl_platform.h"

#if ZINDREL_X11
#include <SDL_syswm.h>  // after the game's headers: Xlib's macros are bare
#endif

namespace zindrel {
namespace {

// Where no descriptor tells of the window's events, a wait looks at them
// this often: fewer than 30 times a second, for a key at most this late.
constexpr int kStepMilliseconds = 40;

// The pipe's ends; made once per process and kept open until it ends, since
// the mixer's thread and signal handlers may write at any moment.
std::atomic<int> wake_read{-1}, wake_write{-1};

void make_pipe() {
  if (wake_read.load() >= 0) return;
  int ends[2];
  if (pipe(ends) != 0) return;  // then waits take short steps
  for (int end : ends) {
    fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  wake_read = ends[0];
  wake_write = ends[1];
}

// Async-signal-safe. A full pipe already holds a wake-up, so a failed
// write loses nothing.
void wake() {
  const int saved = errno;
  const int fd = wake_write.load();
  if (fd >= 0) {
    const char byte = 0;
    (void)!write(fd, &byte, 1);
  }
  errno = saved;
}

void drain() {
  const int fd = wake_read.load();
  if (fd < 0) return;
  char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

// Runs on the mixer's thread, under its lock: it may only write the pipe.
extern "C" void channel_finished(int) { wake(); }

// SDL's handlers for the signals that ask the game to stop, which ours
// runs first. SDL's handler puts itself back, so ours does so after it.
constexpr std::array<int, 2> kStopSignals = {SIGINT, SIGTERM};
struct sigaction sdl_handler[kStopSignals.size()];
bool chained[kStopSignals.size()] = {};

std::size_t slot(int sig) { return sig == SIGINT ? 0 : 1; }

// The launcher starts the game with the stop signals held, so that one sent
// before the game listens waits for it: let in once it listens, it is
// answered as a close request. Held again once the video stops, when the
// game is ending anyway: a late one then changes nothing.
void let_in_stop_signals(bool in) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kStopSignals) sigaddset(&set, sig);
  pthread_sigmask(in ? SIG_UNBLOCK : SIG_BLOCK, &set, nullptr);
}

extern "C" void on_stop_signal(int sig) {
  const struct sigaction& sdl = sdl_handler[slot(sig)];
  sdl.sa_handler(sig);
  struct sigaction ours {};
  ours.sa_handler = on_stop_signal;
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_RESTART;
  sigaction(sig, &ours, nullptr);
  wake();
}

// Rounded up, so that the deadline has come when poll returns; -1, which
// poll takes as no time-out, for kNever.
int milliseconds_until(double deadline, double now) {
  if (std::isinf(deadline)) return -1;
  const double ms = std::ceil((deadline - now) * 1000.0);
  return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

ChannelFinished SdlPlatform::wake_on_channel_end() {
  make_pipe();
  return channel_finished;
}

void SdlPlatform::watch_signals() {
  make_pipe();
  for (int sig : kStopSignals) {
    const std::size_t i = slot(sig);
    struct sigaction now {};
    if (chained[i] || sigaction(sig, nullptr, &now) != 0) continue;
    // Only where SDL handles the signal: the default would end the game.
    if ((now.sa_flags & SA_SIGINFO) != 0 || now.sa_handler == SIG_DFL ||
        now.sa_handler == SIG_IGN) {
      continue;
    }
    sdl_handler[i] = now;
    struct sigaction ours {};
    ours.sa_handler = on_stop_signal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_RESTART;
    chained[i] = sigaction(sig, &ours, nullptr) == 0;
  }
  let_in_stop_signals(true);
}

void SdlPlatform::find_window_events() {
#if ZINDREL_X11 && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display != nullptr) {
    display_ = info.info.x11.display;
    window_fd_ = ConnectionNumber(info.info.x11.display);
  }
#endif
}

void SdlPlatform::unwatch_video() {
  display_ = nullptr;
  window_fd_ = -1;
  // SDL takes out only handlers that are its own.
  for (int sig : kStopSignals) {
    const std::size_t i = slot(sig);
    if (chained[i]) sigaction(sig, &sdl_handler[i], nullptr);
    chained[i] = false;
  }
  let_in_stop_signals(false);
}

bool SdlPlatform::block(double deadline, int channel, bool only_quit) {
  while (true) {
    // Drained before the queue is looked at: a wake-up that comes after
    // the look stays in the pipe and ends the poll below.
    drain();
    if (event_pending(only_quit)) return true;
    if (sound_ended(channel)) return false;
#if ZINDREL_X11 && defined(SDL_VIDEO_DRIVER_X11)
    // Events that Xlib has read already do not show on the descriptor.
    auto* display = static_cast<Display*>(display_);
    if (display != nullptr && XEventsQueued(display, QueuedAfterFlush) > 0) {
      continue;
    }
#endif
    recover_sound();
    const double until = sound_deadline(deadline, channel);
    const double at = now();
    if (at >= until) return false;
    int timeout = milliseconds_until(until, at);
    const bool stepping = window_fd_ < 0;
    if (stepping && (timeout < 0 || timeout > kStepMilliseconds)) {
      timeout = kStepMilliseconds;
    }
    pollfd fds[2];
    nfds_t n = 0;
    if (window_fd_ >= 0) fds[n++] = {window_fd_, POLLIN, 0};
    if (wake_read.load() >= 0) fds[n++] = {wake_read.load(), POLLIN, 0};
    poll(fds, n, timeout);
    if (stepping) return event_pending(only_quit);
  }
}

}  // namespace zindrel
