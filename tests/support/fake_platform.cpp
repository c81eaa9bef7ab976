// fake_platform.cpp: the scripted platform.
#include "tests/support/fake_platform.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/core/error.h"

namespace zindrel::testing {
namespace {

// More polls than any honest loop makes without waiting.
constexpr int kSpinLimit = 100000;

}  // namespace

std::vector<std::uint8_t> fake_sound(const std::string& name, double seconds) {
  std::ostringstream text;
  text << "FAKE " << name << " " << seconds;
  std::string s = text.str();
  return {s.begin(), s.end()};
}

void FakePlatform::press(double at, int sym) { post(at, {kKeyDownEvent, sym}); }
void FakePlatform::quit(double at) { post(at, {kQuitEvent, 0}); }

void FakePlatform::post(double at, Event event) {
  // Stable: events at the same moment keep the order they were queued in.
  auto it =
      std::upper_bound(queue_.begin(), queue_.end(), at,
                       [](double t, const Queued& q) { return t < q.at; });
  queue_.insert(it, {at, event});
}

bool FakePlatform::sounding(const Channel& c) const {
  return c.active && clock < c.start + c.length * (c.repeats + 1);
}

bool FakePlatform::music_playing() const {
  return music.active &&
         clock < music.start_time + (music_length - music.position);
}

std::vector<std::string> FakePlatform::heard(int ch) const {
  std::vector<std::string> names;
  for (const Start& s : starts) {
    if (ch < 0 || s.channel == ch) names.push_back(s.sound);
  }
  return names;
}

void FakePlatform::open_audio(const AudioFormat& format) {
  calls.push_back("open audio");
  if (audio_fails) throw Error("cannot open the sound output: no device");
  audio = format;
}

void FakePlatform::start_video() { calls.push_back("start video"); }

void FakePlatform::open_window(int w, int h) {
  calls.push_back("open window");
  if (window_fails) throw Error("cannot open the window: no display");
  width = w;
  height = h;
}

void FakePlatform::set_caption(const std::string& text) {
  calls.push_back("caption");
  caption = text;
}

void FakePlatform::stop_video() {
  calls.push_back("stop video");
  video_stopped = true;
}

void FakePlatform::shut_down() {
  calls.push_back("shut down");
  was_shut_down = true;
}

void FakePlatform::post_user_event() { post(clock, {kUserEvent, 0}); }

std::vector<Event> FakePlatform::take_events() {
  if (++idle_polls_ > kSpinLimit) throw Spinning{};
  clock += kPollCost;
  if (on_poll) on_poll(*this);
  std::vector<Event> due;
  auto end = std::find_if(queue_.begin(), queue_.end(),
                          [&](const Queued& q) { return q.at > clock; });
  for (auto it = queue_.begin(); it != end; ++it) due.push_back(it->event);
  queue_.erase(queue_.begin(), end);
  return due;
}

void FakePlatform::flush_streams() {
  ++flushes;
  if (on_flush) on_flush();
}

void FakePlatform::play_sound(int ch, std::span<const std::uint8_t> data,
                              int repeats) {
  std::istringstream text(std::string(data.begin(), data.end()));
  std::string magic, name;
  double length = 0;
  if (!(text >> magic >> name >> length) || magic != "FAKE") {
    throw Error("cannot decode the sound: unrecognised audio data");
  }
  ++decoded;
  Channel& c = channel[ch];
  if (!c.sound.empty()) ++released;  // the old sound goes
  c = Channel{name, clock, length, repeats, true, c.volume, c.left, c.right};
  starts.push_back({clock, ch, name, repeats});
}

void FakePlatform::set_panning(int ch, int left, int right) {
  channel[ch].left = left;
  channel[ch].right = right;
}

void FakePlatform::set_volume(int ch, int v) {
  channel[ch].volume = std::clamp(v, 0, kFullVolume);
}

int FakePlatform::volume(int ch) { return channel[ch].volume; }

bool FakePlatform::playing(int ch) {
  Channel& c = channel[ch];
  if (sounding(c)) return true;
  if (!c.sound.empty()) {
    ++released;
    c.sound.clear();
  }
  c.active = false;
  return false;
}

void FakePlatform::halt(int ch) {
  calls.push_back("halt " + std::to_string(ch));
  channel[ch].active = false;
}

void FakePlatform::load_music(const std::string& path) {
  calls.push_back("music load " + path);
  try {
    check_file(path);
  } catch (const Error& e) {
    throw Error(path + ": cannot load the music: " + e.what());
  }
  music = Music{path, music.volume, 0, 0, false};
}

void FakePlatform::set_music_volume(int v) {
  calls.push_back("music volume " + std::to_string(v));
  music.volume = v;
}

void FakePlatform::play_music(double start_seconds) {
  std::ostringstream text;
  text << "music play " << start_seconds;
  calls.push_back(text.str());
  music.start_time = clock;
  music.position = start_seconds;
  music.active = true;
}

void FakePlatform::halt_music() {
  calls.push_back("music halt");
  music.active = false;
}

void FakePlatform::wait(double deadline, int ch) { block(deadline, ch, false); }

bool FakePlatform::wait_for_quit(double deadline) {
  return block(deadline, kNoChannel, true);
}

bool FakePlatform::block(double deadline, int ch, bool only_quit) {
  if (on_wait) on_wait(*this);
  double until = deadline;
  auto wakes = [&](const Queued& q) {
    return !only_quit || q.event.type == kQuitEvent;
  };
  auto next = std::find_if(queue_.begin(), queue_.end(), wakes);
  if (next != queue_.end()) until = std::min(until, next->at);
  if (ch != kNoChannel) {
    const Channel& c = channel[ch];
    until = std::min(
        until, sounding(c) ? c.start + c.length * (c.repeats + 1) : clock);
  }
  if (until > clock) {
    if (std::isinf(until)) throw WaitsForever{};
    clock = until;
    idle_polls_ = 0;
  } else if (++idle_polls_ > kSpinLimit) {
    throw Spinning{};
  }
  return std::any_of(queue_.begin(), queue_.end(), [&](const Queued& q) {
    return q.at <= clock && q.event.type == kQuitEvent;
  });
}

double FakePlatform::now() { return clock; }

int FakePlatform::random(int low, int high) {
  if (chance) return chance(low, high);
  return std::uniform_int_distribution<int>(low, high)(engine_);
}

std::string FakePlatform::working_directory() { return cwd; }

void FakePlatform::open_document(const std::string& path) {
  calls.push_back("open " + path);
  try {
    check_file(path);
  } catch (const Error& e) {
    throw Error(path + ": cannot open the document: " + e.what());
  }
  if (opener_fails) throw Error("cannot start the opener");
  opened.push_back(path);
}

void FakePlatform::check_file(const std::string& path) const {
  if (auto odd = odd_files.find(path); odd != odd_files.end()) {
    throw Error(odd->second);
  }
  if (!files.contains(path)) throw Error("no such file");
}

std::vector<std::uint8_t> FakePlatform::read_file(const std::string& path,
                                                  std::uint64_t limit) {
  check_file(path);
  const std::vector<std::uint8_t>& bytes = files.at(path);
  if (bytes.size() > limit) throw Error("is larger than the limit");
  return bytes;
}

}  // namespace zindrel::testing
