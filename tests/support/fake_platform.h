// fake_platform.h: a scripted platform for testing the game's logic.
//
// Time is virtual, so a whole game runs in milliseconds: a wait moves the
// clock straight to the first moment that ends it (its deadline, the next
// queued event, the end of the sound it watches), and every read of the
// event queue moves it by kPollCost, as a real pass takes a little time.
// Key events are queued for given moments; the mixer keeps no audio but
// knows which recording started on which channel, when, and when it ends.
// A recording's bytes are the text "FAKE <name> <seconds>" (see
// fake_sound); anything else fails to decode, as noise would. Files are
// held in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/platform/platform.h"

namespace zindrel::testing {

// Thrown when the game polls many times without waiting: a loop that would
// spin a processor core. Not a std::exception, so piggy's handler lets it
// through.
struct Spinning {};

// Thrown when the game waits with nothing ahead that could end the wait:
// the real game would wait for its player, a test would hang.
struct WaitsForever {};

std::vector<std::uint8_t> fake_sound(const std::string& name, double seconds);

class FakePlatform : public Platform {
 public:
  struct Start {
    double time;
    int channel;
    std::string sound;  // the recording's base name
    int repeats;
  };

  // Script.
  void press(double at, int sym);  // a key-down at virtual time `at`
  void quit(double at);            // a close request
  void post(double at, Event event);
  // Called at every take_events, before the queue is read.
  std::function<void(FakePlatform&)> on_poll;
  // Called as every wait begins; a scripted player reacts here to what it
  // has heard, and a key it presses at `clock` ends the wait at once.
  std::function<void(FakePlatform&)> on_wait;

  // Faults to inject.
  bool audio_fails = false;
  bool window_fails = false;
  bool opener_fails = false;
  std::function<void()> on_flush;  // may throw

  // What happened.
  std::optional<AudioFormat> audio;
  std::vector<std::string> calls;  // start-up, halts and music, in order
  std::vector<Start> starts;       // every sound started
  int width = 0, height = 0;
  std::string caption;
  int flushes = 0;
  int decoded = 0, released = 0;
  std::vector<std::string> opened;  // documents
  bool video_stopped = false, was_shut_down = false;

  struct Channel {
    std::string sound;
    double start = 0, length = 0;
    int repeats = 0;
    bool active = false;
    int volume = kFullVolume, left = kFullGain, right = kFullGain;
  };
  Channel channel[kMixerChannels];

  struct Music {
    std::string path;
    int volume = kFullVolume;
    double start_time = 0, position = 0;
    bool active = false;
  } music;
  double music_length = 120.0;
  bool music_playing() const;

  double clock = 1000.0;
  static constexpr double kPollCost = 1e-5;  // seconds per take_events

  // The sounds started on `ch` (all channels if -1), by base name.
  std::vector<std::string> heard(int ch = -1) const;

  // Platform.
  void open_audio(const AudioFormat& format) override;
  void start_video() override;
  void open_window(int width, int height) override;
  void set_caption(const std::string& caption) override;
  void stop_video() override;
  void shut_down() override;
  void post_user_event() override;
  std::vector<Event> take_events() override;
  void flush_streams() override;
  void play_sound(int ch, std::span<const std::uint8_t> data,
                  int repeats) override;
  void set_panning(int ch, int left, int right) override;
  void set_volume(int ch, int volume) override;
  int volume(int ch) override;
  bool playing(int ch) override;
  void halt(int ch) override;
  void load_music(const std::string& path) override;
  void set_music_volume(int volume) override;
  void play_music(double start_seconds) override;
  void halt_music() override;
  void wait(double deadline, int ch) override;
  bool wait_for_quit(double deadline) override;
  double now() override;
  int random(int low, int high) override;
  std::string working_directory() override;
  void open_document(const std::string& path) override;

  std::function<int(int, int)> chance;  // replaces the seeded draw if set
  std::string cwd = "/games/zindrel";

  // Files, by the path the game names them with: what read_file,
  // load_music and open_document find. A path in odd_files is something
  // other than a regular file (a FIFO, a folder, a symlink loop) and is
  // refused with the reason given there, as the real platform refuses it.
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::map<std::string, std::string> odd_files;
  std::vector<std::uint8_t> read_file(const std::string& path,
                                      std::uint64_t limit) override;

 private:
  // Throws Error with the reason alone if `path` is not a regular file.
  void check_file(const std::string& path) const;
  bool sounding(const Channel& c) const;
  bool block(double deadline, int ch, bool only_quit);
  struct Queued {
    double at;
    Event event;
  };
  std::vector<Queued> queue_;
  std::mt19937 engine_{0x5eed};
  int idle_polls_ = 0;
};

}  // namespace zindrel::testing
