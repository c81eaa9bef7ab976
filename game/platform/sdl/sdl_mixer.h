// sdl_mixer.h: the keeper's mixer on SDL 1.2 and SDL_mixer.
#pragma once

#include <array>
#include <string>

#include "game/core/audio_format.h"
#include "game/platform/sound_keeper.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace zindrel {

class SdlMixer : public Mixer {
 public:
  SdlMixer() = default;
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  void use(const AudioFormat& format) { format_ = format; }  // before open

  // The first open tries the sound servers, then the sound card, unless
  // SDL_AUDIODRIVER names a driver; later ones reopen what worked.
  void open() override;
  void close() override;
  // SDL 1.2's own audio status says nothing of a lost device: SDL 2 under
  // it is asked where it is there, and a mixer that has not run for half a
  // second has lost its output too.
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

  // Decodes `data` as start would and throws the same Error if it cannot.
  // Needs an open output.
  static void check_decodes(std::span<const std::uint8_t> data);

 private:
  void open_with(const char* driver);  // nullptr: as the environment says
  void free_all();

  AudioFormat format_;
  std::string driver_;  // what the first open found, for the next ones
  bool open_ = false;
  int frame_bytes_ = 4, frequency_ = 0;
  std::array<Mix_Chunk*, kMixerChannels> sounds_{};
  _Mix_Music* music_ = nullptr;
};

}  // namespace zindrel
