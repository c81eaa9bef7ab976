// platform_wrapper.h: a Platform that forwards every call to another one.
//
// Tests and measurements derive from it and override only the calls they
// want to watch or script, as the real platform runs underneath.
#pragma once

#include "game/platform/platform.h"

namespace zindrel::testing {

class PlatformWrapper : public Platform {
 public:
  explicit PlatformWrapper(Platform& inner) : inner_(inner) {}

  void open_audio(const AudioFormat& f) override { inner_.open_audio(f); }
  void start_video() override { inner_.start_video(); }
  void open_window(int w, int h) override { inner_.open_window(w, h); }
  void set_caption(const std::string& c) override { inner_.set_caption(c); }
  void stop_video() override { inner_.stop_video(); }
  void shut_down() override { inner_.shut_down(); }
  void post_user_event() override { inner_.post_user_event(); }
  std::vector<Event> take_events() override { return inner_.take_events(); }
  void flush_streams() override { inner_.flush_streams(); }
  void play_sound(int ch, std::span<const std::uint8_t> data,
                  int repeats) override {
    inner_.play_sound(ch, data, repeats);
  }
  void set_panning(int ch, int l, int r) override {
    inner_.set_panning(ch, l, r);
  }
  void set_volume(int ch, int v) override { inner_.set_volume(ch, v); }
  int volume(int ch) override { return inner_.volume(ch); }
  bool playing(int ch) override { return inner_.playing(ch); }
  void halt(int ch) override { inner_.halt(ch); }
  void load_music(const std::string& p) override { inner_.load_music(p); }
  void set_music_volume(int v) override { inner_.set_music_volume(v); }
  void play_music(double at) override { inner_.play_music(at); }
  void halt_music() override { inner_.halt_music(); }
  void wait(double deadline, int ch) override { inner_.wait(deadline, ch); }
  bool wait_for_quit(double deadline) override {
    return inner_.wait_for_quit(deadline);
  }
  double now() override { return inner_.now(); }
  int random(int low, int high) override { return inner_.random(low, high); }
  std::string working_directory() override {
    return inner_.working_directory();
  }
  void open_document(const std::string& p) override { inner_.open_document(p); }
  std::vector<std::uint8_t> read_file(const std::string& p,
                                      std::uint64_t limit) override {
    return inner_.read_file(p, limit);
  }

 protected:
  Platform& inner_;
};

}  // namespace zindrel::testing
