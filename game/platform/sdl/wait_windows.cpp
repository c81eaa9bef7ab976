// wait_windows.cpp: waiting without waking, on SDL 1.2, SDL_mixer and Windows.
//
// A wait blocks in MsgWaitForMultipleObjectsEx on two things: the thread's
// message queue, where the window's keys and close request arrive, and an
// event object that the mixer's thread sets when a channel ends and that a
// console's Ctrl+C or close sets after it has posted a close request. Events
// the game posts itself are on SDL's queue before any wait begins, so a look
// at the queue finds them. Where SDL's window is not fed by the message
// queue (a driver other than windib), the wait takes short steps instead.
#include <SDL.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "game/platform/sdl/alt_f4_windows.h"
#include "game/platform/sdl/sdl_platform.h"

namespace zindrel {
namespace {

// Where the queue does not tell of the window's events: as often as the
// game's loops looked before they could block.
constexpr DWORD kStepMilliseconds = 1;

// Made once per process and never closed: the mixer's thread and the
// console's handler thread may set it at any moment.
std::atomic<HANDLE> wake_event{nullptr};

void make_event() {
  if (wake_event.load() != nullptr) return;
  // Auto-reset: a wait that it ends also clears it.
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE none = nullptr;
  if (event != nullptr && !wake_event.compare_exchange_strong(none, event)) {
    CloseHandle(event);
  }
}

void wake() {
  const HANDLE event = wake_event.load();
  if (event != nullptr) SetEvent(event);
}

// Runs on the mixer's thread, under its lock: it may only set the event.
extern "C" void channel_finished(int) { wake(); }

// Runs on a thread of its own when the game has a console and the player
// presses Ctrl+C or closes it. The close request is posted first, so that
// the wait it wakes finds it on the queue.
BOOL WINAPI on_console_stop(DWORD) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  wake();
  return TRUE;  // handled: the game ends as after any close request
}
bool console_watched = false;

// Rounded up, so that the deadline has come when the wait returns.
DWORD milliseconds_until(double deadline, double now) {
  if (std::isinf(deadline)) return INFINITE;
  const double ms = std::ceil((deadline - now) * 1000.0);
  // INFINITE itself is the largest value; one below it is a long wait.
  return ms >= double{INFINITE - 1} ? INFINITE - 1 : static_cast<DWORD>(ms);
}

}  // namespace

ChannelFinished SdlPlatform::wake_on_channel_end() {
  make_event();
  return channel_finished;
}

void SdlPlatform::watch_signals() {
  make_event();
  if (!console_watched) {
    console_watched = SetConsoleCtrlHandler(on_console_stop, TRUE) != 0;
  }
}

void SdlPlatform::find_window_events() {
  // windib reads the window's messages from this thread's queue in
  // SDL_PumpEvents; the directx driver reads the keyboard elsewhere.
  char name[64] = "";
  if (SDL_VideoDriverName(name, sizeof name) != nullptr &&
      std::strcmp(name, "windib") == 0) {
    queue_feeds_window_ = true;
  }
  close_on_alt_f4();
}

void SdlPlatform::unwatch_video() {
  queue_feeds_window_ = false;
  if (console_watched) SetConsoleCtrlHandler(on_console_stop, FALSE);
  console_watched = false;
}

bool SdlPlatform::block(double deadline, int channel, bool only_quit) {
  while (true) {
    // The event is looked at before the queue: set after the look, it
    // stays set and ends the wait below.
    const HANDLE event = wake_event.load();
    if (event != nullptr) WaitForSingleObject(event, 0);
    if (event_pending(only_quit)) return true;
    if (sound_ended(channel)) return false;
    recover_sound();
    const double until = sound_deadline(deadline, channel);
    const double at = now();
    if (at >= until) return false;
    DWORD timeout = milliseconds_until(until, at);
    const bool stepping = !queue_feeds_window_;
    if (stepping) timeout = std::min(timeout, kStepMilliseconds);
    // MWMO_INPUTAVAILABLE: messages already in the queue count too, not only
    // those that came since it was last looked at. SDL_PumpEvents has moved
    // every message that was there onto SDL's own queue.
    const DWORD wake_on = stepping ? 0 : QS_ALLINPUT;
    MsgWaitForMultipleObjectsEx(event != nullptr ? 1 : 0, &event, timeout,
                                wake_on, MWMO_INPUTAVAILABLE);
    if (stepping) return event_pending(only_quit);
  }
}

}  // namespace zindrel
