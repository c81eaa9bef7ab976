// mixer_web.h: the keeper's mixer on the page's Web Audio, with the
// recordings decoded here, by the game's own decoder.
#pragma once

#include <cstdint>
#include <span>

#include "game/platform/sound_keeper.h"

namespace zindrel {

class WebMixer : public Mixer {
 public:
  WebMixer() = default;
  ~WebMixer() override;
  WebMixer(const WebMixer&) = delete;
  WebMixer& operator=(const WebMixer&) = delete;

  // Needs the page's audio started (page_web.h's zindrel_audio_start);
  // throws Error if it is not running.
  void open() override;
  void close() override;
  // True once the browser has stopped the page's audio.
  bool lost() override;
  double start(int channel, std::span<const std::uint8_t> data,
               int repeats) override;
  void place(int channel, int volume, int left, int right) override;
  bool playing(int channel) override;
  void halt(int channel) override;
  void load_music(std::span<const std::uint8_t> data) override;
  void play_music(double from_seconds, int volume) override;
  void set_music_volume(int volume) override;
  void halt_music() override;

 private:
  bool open_ = false;
  bool music_ = false;
};

// Decodes a whole Ogg Vorbis file into the page's pending samples, in
// stereo as the desktop's mixer plays it, and gives its rate and frames.
// Throws Error saying why when it is cut short or does not decode.
struct Decoded {
  int rate = 0;
  long frames = 0;
};
Decoded decode_to_page(std::span<const std::uint8_t> data);

}  // namespace zindrel
