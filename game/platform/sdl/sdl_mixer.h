// sdl_mixer.h: the keeper's mixer on SDL 1.2 and SDL_mixer.
#pragma once

#include <array>
#include <atomic>
#include <string>

#include "game/core/audio_format.h"
#include "game/platform/sdl/beneath_sdl.h"
#include "game/platform/sound_keeper.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace zindrel {

// What the mixer's thread calls when a channel ends, with the channel.
using ChannelFinished = void (*)(int);

class SdlMixer : public Mixer {
 public:
  SdlMixer() = default;
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  // Before open: the format to ask for, and what the mixer's thread calls
  // when a channel ends (it may only wake a wait: it runs under the mixer's
  // lock).
  void use(const AudioFormat& format, ChannelFinished channel_finished) {
    format_ = format;
    channel_finished_ = channel_finished;
  }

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
  // Hands the mixer its callbacks, at every opening of the output.
  void watch();
  void free_all();
  // Runs after every mix, on the mixer's thread; `mixer` is this.
  static void mixed(void* mixer, std::uint8_t*, int);

  AudioFormat format_;
  ChannelFinished channel_finished_ = nullptr;
  std::string driver_;  // what the first open found, for the next ones
  bool open_ = false;
  int frame_bytes_ = 4, frequency_ = 0;
  std::array<Mix_Chunk*, kMixerChannels> sounds_{};
  _Mix_Music* music_ = nullptr;
  // What lost() reads: when the mixer last ran (written on its thread), and
  // SDL 2's status of the device, where it answers for ours.
  std::atomic<double> last_mix_{0.0};
  DeviceStatus device_status_ = nullptr;
};

}  // namespace zindrel
