// platform_web.cpp: the game's platform in a page: its keys, its waits, its
// files and the desktop it stands for. The sound output is mixer_web.cpp.
#include "game/platform/web/platform_web.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include <emscripten/emscripten.h>

#include "game/core/error.h"
#include "game/core/facts.h"
#include "game/core/read_limited.h"
#include "game/platform/web/keys_web.h"
#include "game/platform/web/page_web.h"

namespace zindrel {
namespace {

// As on the desktop: the countdown track is read whole before it plays.
constexpr std::uint64_t kMaxMusicBytes = 16u << 20;
// The help is looked for before it is opened; it is a page of text.
constexpr std::uint64_t kMaxDocumentBytes = 16u << 20;

// The page hands its keys' codes over once, as one line of names.
void hand_keys_to_page() {
  std::string codes;
  std::vector<int> symbols;
  for (const WebKey& key : web_keys()) {
    codes += (codes.empty() ? "" : " ") + std::string(key.code);
    symbols.push_back(key.symbol);
  }
  zindrel_keys_use(codes.c_str(), symbols.data(),
                   static_cast<int>(symbols.size()));
}

struct FreeBytes {
  void operator()(void* p) const { std::free(p); }
};

// One fetch of `url`: its bytes, or nothing when the site has no such file.
// Throws Error with the reason when the site cannot give it.
std::optional<std::vector<std::uint8_t>> fetch(const std::string& url,
                                               std::uint64_t limit) {
  std::uint8_t* data = nullptr;
  char* reason = nullptr;
  int size = 0;
  const int got = zindrel_fetch(url.c_str(), static_cast<double>(limit), &data,
                                &size, &reason);
  const std::unique_ptr<std::uint8_t, FreeBytes> owned_data(data);
  const std::unique_ptr<char, FreeBytes> owned_reason(reason);
  if (got < 0) throw Error(reason != nullptr ? reason : "cannot be fetched");
  if (got == 0) return std::nullopt;
  // Held to the limit here too, whatever the server said of its length.
  std::size_t taken = 0;
  return read_limited(static_cast<std::uint64_t>(size), limit,
                      [&](std::uint8_t* into, std::size_t room) {
                        const std::size_t n = std::min(
                            room, static_cast<std::size_t>(size) - taken);
                        std::copy_n(data + taken, n, into);
                        taken += n;
                        return n;
                      });
}

}  // namespace

WebPlatform::WebPlatform(WebVoice voice)
    : voice_(std::move(voice)),
      keeper_(
          mixer_, [this] { return now(); },
          [](const std::string& line) { say(line); }),
      random_(std::random_device{}()) {
  hand_keys_to_page();
  // The archive is read as soon as the sound has started: its download
  // begins while the page waits for the player's first key.
  zindrel_prefetch(file_urls(voice_, kArchiveFile).front().c_str());
}

WebPlatform::~WebPlatform() { keeper_.close(); }

void WebPlatform::open_audio(const AudioFormat&) {
  zindrel_audio_start();
  keeper_.open();
}

void WebPlatform::set_caption(const std::string& caption) {
  zindrel_page_title(caption.c_str());
}

void WebPlatform::shut_down() { keeper_.close(); }

std::vector<Event> WebPlatform::take_events() {
  std::vector<Event> events;
  // Every key the page holds came before the game's own events: the page
  // takes keys only while the program sleeps.
  int symbols[32];
  for (int n; (n = zindrel_keys_take(symbols, 32)) > 0;) {
    for (int i = 0; i < n; ++i) events.push_back({kKeyDownEvent, symbols[i]});
  }
  for (; user_events_ > 0; --user_events_) events.push_back({kUserEvent, 0});
  return events;
}

void WebPlatform::flush_streams() {
  std::fflush(stdout);
  std::fflush(stderr);
}

void WebPlatform::play_sound(int channel, std::span<const std::uint8_t> data,
                             int repeats) {
  keeper_.play_sound(channel, data, repeats);
}

void WebPlatform::set_panning(int channel, int left, int right) {
  keeper_.set_panning(channel, left, right);
}

void WebPlatform::set_volume(int channel, int volume) {
  keeper_.set_volume(channel, volume);
}

int WebPlatform::volume(int channel) { return keeper_.volume(channel); }

bool WebPlatform::playing(int channel) { return keeper_.playing(channel); }

void WebPlatform::halt(int channel) { keeper_.halt(channel); }

void WebPlatform::load_music(const std::string& path) {
  std::vector<std::uint8_t> track;
  try {
    track = read_file(path, kMaxMusicBytes);
  } catch (const Error& e) {
    throw Error(path + ": cannot load the music: " + e.what());
  }
  try {
    keeper_.load_music(std::move(track));
  } catch (const Error& e) {
    throw Error(path + ": cannot load the music: " + e.what());
  }
}

void WebPlatform::set_music_volume(int volume) {
  keeper_.set_music_volume(volume);
}

void WebPlatform::play_music(double start_seconds) {
  keeper_.play_music(start_seconds);
}

void WebPlatform::halt_music() { keeper_.halt_music(); }

void WebPlatform::wait(double deadline, int channel) {
  while (zindrel_keys_pending() == 0 && user_events_ == 0) {
    if (channel != kNoChannel && !keeper_.playing(channel)) return;
    if (now() >= keeper_.recover_due()) keeper_.recover();
    double until = std::min(deadline, keeper_.recover_due());
    // The watched sound ends by its length at the latest, whatever the
    // browser says of it.
    if (channel != kNoChannel) until = std::min(until, keeper_.ends(channel));
    if (now() >= until) return;
    sleep_until(until, true);
  }
}

bool WebPlatform::wait_for_quit(double deadline) {
  while (now() < deadline) {
    if (now() >= keeper_.recover_due()) keeper_.recover();
    sleep_until(std::min(deadline, keeper_.recover_due()), false);
  }
  return false;
}

void WebPlatform::sleep_until(double deadline, bool wake_on_key) {
  const double ms = std::isinf(deadline)
                        ? -1.0
                        : std::max(0.0, std::ceil((deadline - now()) * 1000));
  zindrel_page_sleep(ms, wake_on_key ? 1 : 0);
}

double WebPlatform::now() { return emscripten_get_now() / 1000.0; }

int WebPlatform::random(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

void WebPlatform::open_document(const std::string& path) {
  // The first of the addresses that the site has: a voice's own help, or
  // the default one.
  std::string url;
  try {
    for (const std::string& at : file_urls(voice_, path)) {
      if (fetch(at, kMaxDocumentBytes)) {
        url = at;
        break;
      }
    }
  } catch (const Error& e) {
    throw Error(path + ": cannot open the help: " + e.what());
  }
  if (url.empty()) throw Error(path + ": cannot open the help: no such file");
  // Shown by the page's help.html, which reads it as UTF-8, as it is.
  if (zindrel_page_open(("help.html?file=" + url).c_str()) == 0) {
    // A browser that blocks the new tab still lets the player follow the
    // address.
    say("The browser did not open the help in a new tab; it is at " + url +
        " beside this page.");
  }
}

std::vector<std::uint8_t> WebPlatform::read_file(const std::string& path,
                                                 std::uint64_t limit) {
  for (const std::string& url : file_urls(voice_, path)) {
    if (auto bytes = fetch(url, limit)) return std::move(*bytes);
  }
  throw Error("no such file");
}

void WebPlatform::say(const std::string& line) {
  zindrel_page_say(line.c_str());
}

}  // namespace zindrel
