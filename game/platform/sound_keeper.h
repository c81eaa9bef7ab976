// sound_keeper.h: the mixer with a memory, so that the game's sound
// outlives its output.
//
// A sound server that dies or restarts takes the game's output with it.
// The keeper remembers what should be sounding (the music and where it has
// got to, the looping sounds, every channel's volume and panning), notices
// when the output is lost, says so once, and reopens the output as soon as
// it can, putting back what should sound by then. Meanwhile the game goes
// on silent: a sound on a lost output has ended, and on a live one it has
// ended by its length and a margin at the latest, so no wait for a sound
// outlasts the sound. The platform's wait is what drives it: every wait
// that reaches recover_due() calls recover() before it blocks again
// (SdlPlatform::recover_sound, in each system's wait).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "game/platform/platform.h"

namespace zindrel {

// The mixer as the keeper drives it: SDL_mixer in the game, a script in
// the tests. Channels are 0 to kMixerChannels - 1.
class Mixer {
 public:
  virtual ~Mixer() = default;
  // Throws Error saying what failed.
  virtual void open() = 0;
  // Halts and frees every sound and the music, then closes the output.
  virtual void close() = 0;
  // True once the open output has stopped playing: its server went away.
  virtual bool lost() = 0;
  // Decodes `data` and starts it on `channel`, then `repeats` more times;
  // gives the seconds one play lasts, 0 for a sound too short to start.
  // Throws Error as Platform::play_sound does.
  virtual double start(int channel, std::span<const std::uint8_t> data,
                       int repeats) = 0;
  virtual void place(int channel, int volume, int left, int right) = 0;
  virtual bool playing(int channel) = 0;
  virtual void halt(int channel) = 0;
  // `data` stays in place until the next load_music or close. Throws
  // Error with the mixer's reason.
  virtual void load_music(std::span<const std::uint8_t> data) = 0;
  virtual void play_music(double from_seconds, int volume) = 0;  // throws
  virtual void set_music_volume(int volume) = 0;
  virtual void halt_music() = 0;
};

class SoundKeeper {
 public:
  // How long after its due end a sound still counts as playing: the mixer
  // runs a buffer ahead, and late when the machine is busy.
  static constexpr double kMargin = 0.5;
  // How often the output is looked at, and a lost one tried again.
  static constexpr double kRecoverEvery = 1.0;

  // `clock` is the platform's; `say` takes the one line that tells the
  // player the output was lost.
  SoundKeeper(Mixer& mixer, std::function<double()> clock,
              std::function<void(const std::string&)> say);

  void open();   // throws Error as Mixer::open
  void close();  // forgets everything

  // Platform's sound calls.
  void play_sound(int channel, std::span<const std::uint8_t> data, int repeats);
  void set_panning(int channel, int left, int right);
  void set_volume(int channel, int volume);
  int volume(int channel) const;
  bool playing(int channel);
  void halt(int channel);
  void load_music(std::vector<std::uint8_t> data);  // throws Error
  void set_music_volume(int volume);
  void play_music(double start_seconds);  // throws Error
  void halt_music();

  // When the sound on `channel` is due to have ended, margin included;
  // the past when it is silent.
  double ends(int channel) const;
  // When recover should be called next; kNever while the output is closed.
  double recover_due() const;
  // Looks at the output: a loss is said once and the output closed; a lost
  // output is tried again every kRecoverEvery and, once open, given back
  // the music and the looping sounds as they should be sounding by then.
  void recover();

 private:
  enum class State { kClosed, kPlaying, kLost };
  struct Kept {
    std::vector<std::uint8_t> data;
    int repeats = 0;
    double started = 0, seconds = 0;  // one play's length
    int volume = kFullVolume, left = kFullGain, right = kFullGain;
    bool halted = true;
  };
  void restore(double now);

  Mixer& mixer_;
  std::function<double()> clock_;
  std::function<void(const std::string&)> say_;
  State state_ = State::kClosed;
  bool said_ = false;  // the current outage has been told
  double checked_ = 0, retry_at_ = 0;
  Kept channel_[kMixerChannels];
  std::vector<std::uint8_t> music_;
  bool music_loaded_ = false, music_on_ = false;
  double music_from_ = 0, music_started_ = 0;
  int music_volume_ = kFullVolume;
};

}  // namespace zindrel
