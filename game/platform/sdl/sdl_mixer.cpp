// sdl_mixer.cpp: opening, watching and playing the sound output with
// SDL 1.2 and SDL_mixer.
#include "game/platform/sdl/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "game/core/error.h"
#include "game/pack/ogg_complete.h"
#include "game/platform/sdl/beneath_sdl.h"

namespace zindrel {
namespace {

static_assert(kAudioS16Native == AUDIO_S16SYS);
static_assert(kMixerChannels == MIX_CHANNELS);
static_assert(kFullVolume == MIX_MAX_VOLUME);

// A mixer that has not run for this long has lost its output: it runs
// every 46 ms.
constexpr double kStalledSeconds = 0.5;

double seconds_now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// "ALSA: why" for the driver called ALSA, whose own message may begin
// with its name already.
std::string told(const char* name, const std::string& why) {
  const std::size_t n = std::strlen(name);
  bool named = why.size() > n + 1 && why[n] == ':';
  for (std::size_t i = 0; named && i < n; ++i) {
    named = std::tolower(static_cast<unsigned char>(why[i])) ==
            std::tolower(static_cast<unsigned char>(name[i]));
  }
  return std::string(name) + ": " + (named ? why.substr(n + 2) : why);
}

// SDL_AUDIODRIVER set for one open, and put back as it was afterwards.
class DriverAsked {
 public:
#ifdef _WIN32
  explicit DriverAsked(const char*) {}  // one driver there: the system's own
#else
  explicit DriverAsked(const char* driver) {
    if (driver == nullptr) return;
    if (const char* was = std::getenv("SDL_AUDIODRIVER")) was_ = was;
    setenv("SDL_AUDIODRIVER", driver, 1);
    set_ = true;
  }
  ~DriverAsked() {
    if (!set_) return;
    if (was_) {
      setenv("SDL_AUDIODRIVER", was_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
#endif
  DriverAsked(const DriverAsked&) = delete;
  DriverAsked& operator=(const DriverAsked&) = delete;

 private:
  bool set_ = false;
  std::optional<std::string> was_;
};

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

SdlMixer::~SdlMixer() {
  if (open_) close();
}

void SdlMixer::open() {
  if (!driver_.empty()) {
    open_with(driver_.c_str());
    return;
  }
  const char* asked = std::getenv("SDL_AUDIODRIVER");
#ifdef _WIN32
  // SDL 1.2's first choice, DirectSound, looks at the card every
  // millisecond while it plays; waveout sleeps until the system hands a
  // buffer back. A driver the player names stands.
  if (asked == nullptr || *asked == '\0') {
    _putenv_s("SDL_AUDIODRIVER", "waveout");
    asked = "waveout";
  }
#endif
  if (asked != nullptr && *asked != '\0') {
    try {
      open_with(nullptr);
    } catch (const Error& e) {
      throw Error(std::string("cannot open the sound output through SDL's ") +
                  asked + " driver: " + e.what());
    }
    return;
  }
  // As SDL would on its own, a server first, then the card; but every
  // failure is kept, for the one line that says what was tried.
  struct Try {
    const char* driver;
    const char* name;
  };
  static constexpr Try kServers[] = {{"pulseaudio", "PulseAudio"},
                                     {"pipewire", "PipeWire"}};
  std::string servers, card;
  for (const Try& t : kServers) {
    try {
      open_with(t.driver);
      return;
    } catch (const Error& e) {
      servers += (servers.empty() ? "" : "; ") + told(t.name, e.what());
    }
  }
  quieten_alsa();
  try {
    open_with("alsa");
    return;
  } catch (const Error& e) {
    card = told("ALSA", e.what());
  }
  try {
    open_with(nullptr);  // whatever else SDL offers
    return;
  } catch (const Error&) {
  }
  throw Error("cannot open the sound output: no sound server answered (" +
              servers + ") and no sound card could be used (" + card + ")");
}

void SdlMixer::open_with(const char* driver) {
  const DriverAsked asked(driver);
  auto fail = [](const std::string& what) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw Error(what);
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    const std::string why = SDL_GetError();
    forget_failed_start();
    throw Error(why);
  }
  if (Mix_OpenAudio(format_.frequency, format_.format, format_.channels,
                    format_.buffer) != 0) {
    fail(Mix_GetError());
  }
  // The device may grant less than was asked for; stereo positions need
  // two channels, and sounds are told silent by their length in frames.
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    const std::string why = Mix_GetError();
    Mix_CloseAudio();
    fail(why);
  }
  if (channels != format_.channels || frequency <= 0) {
    Mix_CloseAudio();
    fail("it gave " + std::to_string(channels) + " channels at " +
         std::to_string(frequency) + " Hz; the game needs " +
         std::to_string(format_.channels));
  }
  frame_bytes_ = ((format & 0xff) / 8) * channels;
  frequency_ = frequency;
  char name[64] = "";
  if (driver_.empty() && SDL_AudioDriverName(name, sizeof name) != nullptr) {
    driver_ = name;
  }
  open_ = true;
  watch();
}

void SdlMixer::watch() {
  last_mix_ = seconds_now();
  Mix_SetPostMix(mixed, this);
  Mix_ChannelFinished(channel_finished_);
  static const DeviceStatus status = find_device_status();
  device_status_ = status != nullptr && status(kLegacyDevice) == kDevicePlaying
                       ? status
                       : nullptr;
}

void SdlMixer::mixed(void* mixer, std::uint8_t*, int) {
  static_cast<SdlMixer*>(mixer)->last_mix_ = seconds_now();
}

void SdlMixer::free_all() {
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

void SdlMixer::close() {
  if (!open_) return;
  free_all();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

bool SdlMixer::lost() {
  if (!open_) return false;
  if (device_status_ != nullptr &&
      device_status_(kLegacyDevice) == kDeviceStopped) {
    return true;
  }
  return seconds_now() - last_mix_.load() > kStalledSeconds;
}

void SdlMixer::check_decodes(std::span<const std::uint8_t> data) {
  Mix_FreeChunk(decode(data));
}

double SdlMixer::start(int channel, std::span<const std::uint8_t> data,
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
    return 0.0;
  }
  held = chunk;
  if (Mix_PlayChannel(channel, chunk, repeats) < 0) {
    std::string why = Mix_GetError();
    held = nullptr;
    Mix_FreeChunk(chunk);
    throw Error("cannot start the sound: " + why);
  }
  return static_cast<double>(chunk->alen / static_cast<Uint32>(frame_bytes_)) /
         frequency_;
}

void SdlMixer::place(int channel, int volume, int left, int right) {
  Mix_Volume(channel, volume);
  // Full gain on both sides unregisters the effect, which the mixer reports
  // as a failure when none was registered: not one for us.
  Mix_SetPanning(channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
}

bool SdlMixer::playing(int channel) {
  if (Mix_Playing(channel) != 0) return true;
  // The channel has finished with its sound: release it now.
  Mix_Chunk*& held = sounds_[static_cast<std::size_t>(channel)];
  if (held != nullptr) {
    Mix_FreeChunk(held);
    held = nullptr;
  }
  return false;
}

void SdlMixer::halt(int channel) { Mix_HaltChannel(channel); }

void SdlMixer::load_music(std::span<const std::uint8_t> data) {
  _Mix_Music* music = Mix_LoadMUSType_RW(
      SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), MUS_NONE,
      1);
  if (music == nullptr) throw Error(Mix_GetError());
  if (music_ != nullptr) Mix_FreeMusic(music_);
  music_ = music;
}

void SdlMixer::play_music(double from_seconds, int volume) {
  if (music_ == nullptr) throw Error("no music is loaded");
  Mix_VolumeMusic(volume);
  // In SDL_mixer a loop count of 1 means one play through.
  if (Mix_FadeInMusicPos(music_, 1, 0, from_seconds) != 0) {
    throw Error(std::string("cannot play the music: ") + Mix_GetError());
  }
}

void SdlMixer::set_music_volume(int volume) { Mix_VolumeMusic(volume); }

void SdlMixer::halt_music() { Mix_HaltMusic(); }

}  // namespace zindrel
