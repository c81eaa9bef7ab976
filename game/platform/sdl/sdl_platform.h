// sdl_platform.h: the real platform, on SDL 1.2 and SDL_mixer. Its start-up,
// window and events are in sdl_platform.cpp, the sound output in
// sdl_sound.cpp, waiting in wait_posix.cpp (wait_windows.cpp on Windows).
#pragma once

#include <random>
#include <vector>

#include "game/platform/platform.h"
#include "game/platform/sdl/sdl_mixer.h"
#include "game/platform/sound_keeper.h"

namespace zindrel {

class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;  // shuts SDL down if nothing did before

  void open_audio(const AudioFormat& format) override;
  void start_video() override;
  void open_window(int width, int height) override;
  void set_caption(const std::string& caption) override;
  void stop_video() override;
  void shut_down() override;

  void post_user_event() override;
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

  void wait(double deadline, int channel) override;
  bool wait_for_quit(double deadline) override;

  double now() override;
  int random(int low, int high) override;
  std::string working_directory() override;
  void open_document(const std::string& path) override;
  std::vector<std::uint8_t> read_file(const std::string& path,
                                      std::uint64_t limit) override;

  // Decodes `data` as play_sound would and throws the same Error if it
  // cannot. Needs open_audio first.
  static void check_decodes(std::span<const std::uint8_t> data);

 private:
  // Waiting, in each system's own file: wait_posix.cpp, where the mixer's
  // thread and the signal handlers wake a blocked wait through one pipe and
  // the window's events come on the X connection's descriptor when there is
  // one; wait_windows.cpp, where an event object and the message queue do.
  // What wakes a wait is the process's, made once and kept in the wait's
  // file, since other threads and signal handlers reach it; what the window
  // offers to wait on is kept below. Every wait runs the same steps: look
  // at the events and the watched sound, recover the sound output when it
  // is due, then block until the nearest deadline.
  bool block(double deadline, int channel, bool only_quit);
  // What ends any wait: an event pending (a close request alone, for
  // only_quit), or the end of the sound on `channel` (kNoChannel: none).
  static bool event_pending(bool only_quit);
  bool sound_ended(int channel);
  // The wait's step for the sound output (sdl_sound.cpp): when it is due,
  // the keeper looks at the output, says a loss once and opens a lost
  // output again, putting back what should be sounding.
  void recover_sound();
  // The moment a wait must end by, from the one it was given: the watched
  // sound's end, or the sound output's next recovery step, if sooner.
  double sound_deadline(double deadline, int channel) const;
  // Makes what wakes a wait, once per process, and gives the function that
  // the mixer's thread calls when a channel ends, which wakes it.
  static ChannelFinished wake_on_channel_end();
  void watch_signals();       // once SDL has put in its own handlers
  void find_window_events();  // once the window is open
  void unwatch_video();       // before SDL stops the video
  // What the window offers a wait: on X, its display and the connection's
  // descriptor (-1: none); on Windows, whether this thread's message queue
  // feeds it.
  void* display_ = nullptr;
  int window_fd_ = -1;
  bool queue_feeds_window_ = false;

  // The sound output, and what should be sounding on it (sound_keeper.h).
  SdlMixer mixer_;
  SoundKeeper keeper_;
  bool shut_down_ = false;
  std::mt19937 random_;
};

}  // namespace zindrel
