// sdl_sound.cpp: the platform's sound output, mixer channels and music:
// the keeper's calls (sound_keeper.h) on the SDL mixer (sdl_mixer.h).
#include <algorithm>

#include "game/core/error.h"
#include "game/core/regular_file.h"
#include "game/platform/sdl/display_hints.h"
#include "game/platform/sdl/sdl_platform.h"

namespace zindrel {
namespace {

// The countdown track is read whole before the mixer streams it; a few
// minutes of music at a high bit rate fit many times over.
constexpr std::uint64_t kMaxMusicBytes = 16u << 20;

}  // namespace

void SdlPlatform::open_audio(const AudioFormat& f) {
  mixer_.use(f, wake_on_channel_end());
  try {
    keeper_.open();
  } catch (const Error& e) {
    // The window would fail next: one line says both.
    if (!no_display_named()) throw;
    throw Error(std::string(e.what()) +
                "; nor is there a display for the window (neither DISPLAY nor "
                "WAYLAND_DISPLAY is set): start Zindrel from a desktop "
                "session");
  }
}

void SdlPlatform::check_decodes(std::span<const std::uint8_t> data) {
  SdlMixer::check_decodes(data);
}

void SdlPlatform::play_sound(int channel, std::span<const std::uint8_t> data,
                             int repeats) {
  keeper_.play_sound(channel, data, repeats);
}

void SdlPlatform::set_panning(int channel, int left, int right) {
  keeper_.set_panning(channel, left, right);
}

void SdlPlatform::set_volume(int channel, int volume) {
  keeper_.set_volume(channel, volume);
}

int SdlPlatform::volume(int channel) { return keeper_.volume(channel); }

bool SdlPlatform::playing(int channel) { return keeper_.playing(channel); }

void SdlPlatform::halt(int channel) { keeper_.halt(channel); }

void SdlPlatform::load_music(const std::string& path) {
  // Read whole, so that nothing but the regular file checked is opened; the
  // mixer streams the track from these bytes while it plays.
  try {
    keeper_.load_music(read_regular_file(path, kMaxMusicBytes));
  } catch (const Error& e) {
    throw Error(path + ": cannot load the music: " + e.what());
  }
}

void SdlPlatform::set_music_volume(int volume) {
  keeper_.set_music_volume(volume);
}

void SdlPlatform::play_music(double start_seconds) {
  keeper_.play_music(start_seconds);
}

void SdlPlatform::halt_music() { keeper_.halt_music(); }

bool SdlPlatform::sound_ended(int channel) {
  return channel != kNoChannel && !keeper_.playing(channel);
}

void SdlPlatform::recover_sound() {
  if (now() >= keeper_.recover_due()) keeper_.recover();
}

double SdlPlatform::sound_deadline(double deadline, int channel) const {
  // The watched sound ends by its length at the latest, even on an output
  // that stopped without a word.
  if (channel != kNoChannel)
    deadline = std::min(deadline, keeper_.ends(channel));
  return std::min(deadline, keeper_.recover_due());
}

}  // namespace zindrel
