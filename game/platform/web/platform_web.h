// platform_web.h: the platform of the game in a browser's page. Its start-up,
// keys, waits and files are in platform_web.cpp, the sound output in
// mixer_web.cpp, and the page's own half, in JavaScript, in library_web.js.
//
// The page is the window: it shows the caption as its title and takes the
// keys while it has the focus. Recordings are decoded here and played on
// the page's Web Audio; a wait sleeps in the browser until its deadline, a
// key or the end of a sound, with the program suspended meanwhile (the
// page is built with Asyncify), so that an idle game costs nothing.
#pragma once

#include <random>
#include <string>

#include "game/platform/platform.h"
#include "game/platform/sound_keeper.h"
#include "game/platform/web/files_web.h"
#include "game/platform/web/mixer_web.h"

namespace zindrel {

class WebPlatform : public Platform {
 public:
  // Plays `voice` (files_web.h).
  explicit WebPlatform(WebVoice voice);
  ~WebPlatform() override;

  // Waits for the player's first key or click, which the browser requires
  // before a page may sound, and for the audio clock to run.
  void open_audio(const AudioFormat& format) override;
  void start_video() override {}
  void open_window(int, int) override {}
  void set_caption(const std::string& caption) override;
  void stop_video() override {}
  void shut_down() override;

  void post_user_event() override { ++user_events_; }
  std::vector<Event> take_events() override;
  void flush_streams() override;

  void play_sound(int channel, std::span<const std::uint8_t> data,
                  int repeats) override;
  void set_panning(int channel, int left, int right) override;
  void set_volume(int channel, int volume) override;
  int volume(int channel) override;
  bool playing(int channel) override;
  void halt(int channel) override;

  void load_music(const std::string& path) override;
  void set_music_volume(int volume) override;
  void play_music(double start_seconds) override;
  void halt_music() override;

  // No close request ever comes: the player closes the page, which ends
  // everything at once. wait_for_quit therefore sleeps to its deadline.
  void wait(double deadline, int channel) override;
  bool wait_for_quit(double deadline) override;

  double now() override;
  int random(int low, int high) override;
  std::string working_directory() override { return "."; }
  // Opens the file in a new tab of the browser, through the page's
  // help.html.
  void open_document(const std::string& path) override;
  // Fetches the file from the page's own site.
  std::vector<std::uint8_t> read_file(const std::string& path,
                                      std::uint64_t limit) override;

  // Puts `line` in the page's live region, which screen readers read out.
  static void say(const std::string& line);

 private:
  // Sleeps in the browser until `deadline`, a sound's end or, if
  // `wake_on_key`, a key.
  void sleep_until(double deadline, bool wake_on_key);

  WebVoice voice_;
  int user_events_ = 0;
  WebMixer mixer_;
  SoundKeeper keeper_;
  std::mt19937 random_;
};

}  // namespace zindrel
