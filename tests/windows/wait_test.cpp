// Waiting on Windows, in a real window of SDL's windib driver: the wait
// sleeps in the message queue and the mixer's event, wakes at once for a
// key, the end of a sound or its deadline, and spends no time on the CPU
// meanwhile.
// windows.h first: the headers after it build on its types.
#include <windows.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "game/core/facts.h"
#include "game/platform/sdl/sdl_platform.h"

namespace zindrel {
namespace {

// A WAV file of `seconds` of silence in the game's output format.
std::vector<std::uint8_t> silence(double seconds) {
  const auto data = static_cast<std::uint32_t>(seconds * 44100) * 4;
  std::vector<std::uint8_t> wav(44 + data);
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    std::memcpy(&wav[at], &v, 4);
  };
  const auto put16 = [&](std::size_t at, std::uint16_t v) {
    std::memcpy(&wav[at], &v, 2);
  };
  std::memcpy(&wav[0], "RIFF", 4);
  put32(4, 36 + data);
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 2);
  put32(24, 44100);
  put32(28, 44100 * 4);
  put16(32, 4);
  put16(34, 16);
  std::memcpy(&wav[36], "data", 4);
  put32(40, data);
  return wav;
}

// A space bar's key-down as the keyboard sends it: repeat count 1, and the
// scan code, from which SDL tells the key.
constexpr LPARAM kSpaceDown = 1 | (0x39 << 16);

double cpu_seconds() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  const auto ticks = [](FILETIME t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
           t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

class WindowsWait : public ::testing::Test {
 protected:
  void SetUp() override {
    _putenv_s("SDL_VIDEODRIVER", "windib");
    sdl.open_audio(kAudioFormat);
    sdl.start_video();
    sdl.open_window(320, 240);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWMInfo(&info), 1);
    window = info.window;
    sdl.take_events();  // what the window's opening queued
  }

  // Posts `message` to the window after `delay`, from another thread, as
  // the system would while the game waits.
  void post_later(UINT message, WPARAM w, LPARAM l, double delay) {
    poster = std::thread([=, this] {
      std::this_thread::sleep_for(std::chrono::duration<double>(delay));
      PostMessageW(window, message, w, l);
    });
  }

  // Runs `wait(start)` and expects it to return between `earliest` and
  // `latest` seconds after `start`, having slept rather than spun.
  template <typename Wait>
  void expect_wait_ends_within(double earliest, double latest, Wait&& wait) {
    const double start = sdl.now(), cpu = cpu_seconds();
    wait(start);
    const double waited = sdl.now() - start;
    EXPECT_GE(waited, earliest);
    EXPECT_LT(waited, latest);
    EXPECT_LT(cpu_seconds() - cpu, 0.05) << "seconds on the CPU while waiting";
  }

  void TearDown() override {
    if (poster.joinable()) poster.join();
  }

  SdlPlatform sdl;
  HWND window = nullptr;
  std::thread poster;
};

TEST_F(WindowsWait, SleepsUntilItsDeadlineWithoutSpinning) {
  expect_wait_ends_within(
      0.5, 0.6, [&](double start) { sdl.wait(start + 0.5, kNoChannel); });
}

TEST_F(WindowsWait, AKeyEndsTheWaitAtOnce) {
  post_later(WM_KEYDOWN, VK_SPACE, kSpaceDown, 0.2);
  expect_wait_ends_within(
      0.19, 0.3, [&](double start) { sdl.wait(start + 3, kNoChannel); });
  const std::vector<Event> events = sdl.take_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kKeyDownEvent);
  EXPECT_EQ(events[0].sym, SDLK_SPACE);
}

TEST_F(WindowsWait, TheEndOfTheWatchedSoundEndsTheWait) {
  const std::vector<std::uint8_t> wav = silence(0.3);
  sdl.play_sound(0, wav, 0);
  expect_wait_ends_within(0.25, 0.6,
                          [&](double start) { sdl.wait(start + 5, 0); });
  EXPECT_FALSE(sdl.playing(0));
}

TEST_F(WindowsWait, WaitingForQuitLeavesKeysQueuedAndEndsOnTheCloseRequest) {
  PostMessageW(window, WM_KEYDOWN, VK_SPACE, kSpaceDown);
  post_later(WM_CLOSE, 0, 0, 0.2);
  expect_wait_ends_within(0.19, 0.3, [&](double start) {
    EXPECT_TRUE(sdl.wait_for_quit(start + 5));
  });
  const std::vector<Event> events = sdl.take_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, kKeyDownEvent);
  EXPECT_EQ(events[1].type, kQuitEvent);
}

// Alt+F4 is a close request, as in every other window; Alt alone and F4
// alone are keys like the rest. The key-downs as the keyboard sends them
// with Alt held: a system key-down, whose context bit says Alt is down.
TEST_F(WindowsWait, AltF4IsACloseRequestAndAltStaysAKey) {
  constexpr LPARAM kAltHeld = LPARAM{1} << 29;
  constexpr LPARAM kAltDown = 1 | (0x38 << 16) | kAltHeld;
  constexpr LPARAM kF4Down = 1 | (0x3e << 16);
  constexpr LPARAM kKeyUp = LPARAM{3} << 30;
  struct Case {
    const char* keys;
    UINT message;
    LPARAM f4;
    bool closes;
  } cases[] = {{"Alt+F4", WM_SYSKEYDOWN, kF4Down | kAltHeld, true},
               {"F4", WM_KEYDOWN, kF4Down, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    PostMessageW(window, WM_SYSKEYDOWN, VK_MENU, kAltDown);
    PostMessageW(window, c.message, VK_F4, c.f4);
    // Released again, for the next case: SDL hears no press of a key it
    // thinks is down.
    PostMessageW(window, WM_KEYUP, VK_F4, kF4Down | kKeyUp);
    PostMessageW(window, WM_KEYUP, VK_MENU, kAltDown | kKeyUp);
    std::vector<Event> events;
    for (const Event& e : sdl.take_events()) {
      if (e.type == kKeyDownEvent || e.type == kQuitEvent) events.push_back(e);
    }
    ASSERT_GE(events.size(), 1u);
    EXPECT_EQ(events[0].type, kKeyDownEvent);
    EXPECT_EQ(events[0].sym, SDLK_LALT);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, c.closes ? kQuitEvent : kKeyDownEvent);
    if (!c.closes) {
      EXPECT_EQ(events[1].sym, SDLK_F4);
    }
  }
}

}  // namespace
}  // namespace zindrel
