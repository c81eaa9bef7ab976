// sdl_platform.cpp: the game's platform on SDL 1.2, SDL_mixer and POSIX.
#include "game/platform/sdl_platform.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "game/startup/error.h"

namespace zindrel {
namespace {

static_assert(kAudioS16Native == AUDIO_S16SYS);
static_assert(kMixerChannels == MIX_CHANNELS);
static_assert(kFullVolume == MIX_MAX_VOLUME);
static_assert(kKeyDownEvent == SDL_KEYDOWN && kQuitEvent == SDL_QUIT &&
              kUserEvent == SDL_USEREVENT);

#ifdef __APPLE__
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

// Decodes a whole sound file from memory; the mixer converts it to the
// output format, so `data` is not needed afterwards.
Mix_Chunk* decode(std::span<const std::uint8_t> data) {
  Mix_Chunk* chunk = Mix_LoadWAV_RW(
      SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
  if (chunk == nullptr) {
    throw Error(std::string("cannot decode the sound: ") + Mix_GetError());
  }
  return chunk;
}

}  // namespace

SdlPlatform::SdlPlatform() : random_(std::random_device{}()) {}

SdlPlatform::~SdlPlatform() {
  if (!shut_down_) shut_down();
}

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
}

void SdlPlatform::start_video() {
  // Docks and window switchers name the window by its class, which would
  // otherwise be the program's file name, "run". A class set by the player
  // stands.
  setenv("SDL_VIDEO_X11_WMCLASS", "zindrel", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "zindrel", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    throw Error(std::string("cannot start the video: ") + SDL_GetError());
  }
}

void SdlPlatform::open_window(int width, int height) {
  // The surface is never drawn into; SDL keeps it for as long as the window.
  if (SDL_SetVideoMode(width, height, 0, 0) == nullptr) {
    throw Error(std::string("cannot open the window: ") + SDL_GetError());
  }
}

void SdlPlatform::set_caption(const std::string& caption) {
  SDL_WM_SetCaption(caption.c_str(), caption.c_str());
}

void SdlPlatform::stop_video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

void SdlPlatform::shut_down() {
  release_sounds();
  if (audio_open_) Mix_CloseAudio();
  audio_open_ = false;
  SDL_Quit();
  shut_down_ = true;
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

void SdlPlatform::post_user_event() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  if (SDL_PushEvent(&event) != 0) {
    throw Error(std::string("cannot post an event: ") + SDL_GetError());
  }
}

std::vector<Event> SdlPlatform::take_events() {
  SDL_PumpEvents();
  std::vector<Event> events;
  SDL_Event batch[32];
  int n;
  while ((n = SDL_PeepEvents(batch, 32, SDL_GETEVENT, SDL_ALLEVENTS)) > 0) {
    for (int i = 0; i < n; ++i) {
      Event e{batch[i].type, 0};
      if (batch[i].type == SDL_KEYDOWN) e.sym = batch[i].key.keysym.sym;
      events.push_back(e);
    }
  }
  // Events already taken are handed over even if a later read fails: one
  // of them may be the close request.
  if (n < 0 && events.empty()) {
    throw Error(std::string("cannot read events: ") + SDL_GetError());
  }
  return events;
}

void SdlPlatform::flush_streams() {
  std::fflush(stdout);
  std::fflush(stderr);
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
  _Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (music == nullptr) {
    throw Error(path + ": cannot load the music: " + Mix_GetError());
  }
  if (music_ != nullptr) Mix_FreeMusic(music_);
  music_ = music;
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

double SdlPlatform::now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SdlPlatform::sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

int SdlPlatform::random(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

std::string SdlPlatform::working_directory() {
  return std::filesystem::current_path().string();
}

void SdlPlatform::open_document(const std::string& path) {
  // The opener runs in a grandchild: the child that starts it leaves at
  // once and is reaped here, so the game neither waits for the viewer nor
  // leaves a zombie behind. A close-on-exec pipe carries back the errno of
  // a failed start; it reads end-of-file once the opener is running.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    throw Error(std::string("cannot start ") + kOpener + ": " +
                std::strerror(errno));
  }
  const char* argv[] = {kOpener, path.c_str(), nullptr};
  pid_t child = fork();
  if (child < 0) {
    int err = errno;
    close(report[0]);
    close(report[1]);
    throw Error(std::string("cannot start ") + kOpener + ": " +
                std::strerror(err));
  }
  if (child == 0) {
    close(report[0]);
    pid_t opener = fork();
    if (opener == 0) {
      execvp(kOpener, const_cast<char* const*>(argv));
      int err = errno;
      (void)!write(report[1], &err, sizeof err);
      _exit(127);
    }
    if (opener < 0) {
      int err = errno;
      (void)!write(report[1], &err, sizeof err);
    }
    _exit(0);
  }
  close(report[1]);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof err)) {
    throw Error(std::string("cannot start ") + kOpener + " for " + path +
                ": " + std::strerror(err));
  }
}

}  // namespace zindrel
