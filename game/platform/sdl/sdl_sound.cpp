// sdl_sound.cpp: the platform's sound output, mixer channels and music, on
// SDL_mixer.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "game/core/error.h"
#include "game/core/regular_file.h"
#include "game/pack/ogg_complete.h"
#include "game/platform/sdl/sdl_platform.h"

namespace zindrel {
namespace {

static_assert(kAudioS16Native == AUDIO_S16SYS);
static_assert(kMixerChannels == MIX_CHANNELS);
static_assert(kFullVolume == MIX_MAX_VOLUME);

// The countdown track is read whole before the mixer streams it; a few
// minutes of music at a high bit rate fit many times over.
constexpr std::uint64_t kMaxMusicBytes = 16u << 20;

// Decodes a whole sound file from memory; the mixer converts it to the
// output format, so `data` is not needed afterwards. An Ogg file cut short
// is refused: the mixer would play what there is of it, or fail with a
// message that does not say so.
Mix_Chunk* decode(std::span<const std::uint8_t> data) {
  static constexpr std::uint8_t kOggMagic[] = {'O', 'g', 'g', 'S'};
  if (data.size() >= sizeof kOggMagic &&
      std::memcmp(data.data(), kOggMagic, sizeof kOggMagic) == 0 &&
      !ogg_complete(data)) {
    throw Error("the recording is incomplete: its Ogg stream is cut short");
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(
      SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
  if (chunk == nullptr) {
    throw Error(std::string("cannot decode the sound: ") + Mix_GetError());
  }
  return chunk;
}

}  // namespace

void SdlPlatform::open_audio(const AudioFormat& f) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw Error(std::string("cannot start the sound output: ") +
                SDL_GetError());
  }
  if (Mix_OpenAudio(f.frequency, f.format, f.channels, f.buffer) != 0) {
    throw Error(std::string("cannot open the sound output: ") +
                Mix_GetError());
  }
  audio_open_ = true;
  // The device may grant less than was asked for; stereo positions need
  // two channels, and sounds are told silent by their length in frames.
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    throw Error(std::string("cannot open the sound output: ") +
                Mix_GetError());
  }
  if (channels != f.channels || frequency <= 0) {
    throw Error("cannot use the sound output: it gave " +
                std::to_string(channels) + " channels at " +
                std::to_string(frequency) + " Hz; the game needs " +
                std::to_string(f.channels));
  }
  frame_bytes_ = ((format & 0xff) / 8) * channels;
  watch_channels();
}

void SdlPlatform::release_sounds() {
  if (!audio_open_) return;
  Mix_HaltChannel(-1);
  for (Mix_Chunk*& sound : sounds_) {
    Mix_FreeChunk(sound);
    sound = nullptr;
  }
  if (music_ != nullptr) {
    Mix_FreeMusic(music_);  // halts it first
    music_ = nullptr;
  }
}

void SdlPlatform::check_decodes(std::span<const std::uint8_t> data) {
  Mix_FreeChunk(decode(data));
}

void SdlPlatform::play_sound(int channel, std::span<const std::uint8_t> data,
                             int repeats) {
  Mix_Chunk* chunk = decode(data);
  // Halting first means the mixer is done with the old sound before it is
  // freed; Mix_PlayChannel would halt it too, but only after we freed it.
  Mix_HaltChannel(channel);
  Mix_Chunk*& held = sounds_[static_cast<std::size_t>(channel)];
  Mix_FreeChunk(held);
  held = nullptr;
  // A recording without a single sample frame is silence that ends at
  // once: the mixer refuses to start it, so it is not started.
  if (chunk->alen < static_cast<Uint32>(frame_bytes_)) {
    Mix_FreeChunk(chunk);
    return;
  }
  held = chunk;
  if (Mix_PlayChannel(channel, chunk, repeats) < 0) {
    std::string why = Mix_GetError();
    held = nullptr;
    Mix_FreeChunk(chunk);
    throw Error("cannot start the sound: " + why);
  }
}

void SdlPlatform::set_panning(int channel, int left, int right) {
  // Full gain on both sides unregisters the effect, which the mixer reports
  // as a failure when none was registered: not one for us.
  Mix_SetPanning(channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
}

void SdlPlatform::set_volume(int channel, int volume) {
  Mix_Volume(channel, volume);
}

int SdlPlatform::volume(int channel) { return Mix_Volume(channel, -1); }

bool SdlPlatform::playing(int channel) {
  if (Mix_Playing(channel) != 0) return true;
  // The channel has finished with its sound: release it now.
  Mix_Chunk*& held = sounds_[static_cast<std::size_t>(channel)];
  if (held != nullptr) {
    Mix_FreeChunk(held);
    held = nullptr;
  }
  return false;
}

void SdlPlatform::halt(int channel) { Mix_HaltChannel(channel); }

void SdlPlatform::load_music(const std::string& path) {
  // Read whole, so that nothing but the regular file checked is opened; the
  // mixer streams the track from these bytes while it plays.
  std::vector<std::uint8_t> bytes;
  try {
    bytes = read_regular_file(path, kMaxMusicBytes);
  } catch (const Error& e) {
    throw Error(path + ": cannot load the music: " + e.what());
  }
  _Mix_Music* music = Mix_LoadMUSType_RW(
      SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
      MUS_NONE, 1);
  if (music == nullptr) {
    throw Error(path + ": cannot load the music: " + Mix_GetError());
  }
  if (music_ != nullptr) Mix_FreeMusic(music_);
  music_ = music;
  music_bytes_ = std::move(bytes);  // moving keeps the buffer in place
}

void SdlPlatform::set_music_volume(int volume) { Mix_VolumeMusic(volume); }

void SdlPlatform::play_music(double start_seconds) {
  if (music_ == nullptr) throw Error("no music is loaded");
  // In SDL_mixer a loop count of 1 means one play through.
  if (Mix_FadeInMusicPos(music_, 1, 0, start_seconds) != 0) {
    throw Error(std::string("cannot play the music: ") + Mix_GetError());
  }
}

void SdlPlatform::halt_music() { Mix_HaltMusic(); }

}  // namespace zindrel
