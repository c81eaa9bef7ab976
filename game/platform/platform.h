// platform.h: the one seam between the game and the machine.
//
// Everything the game needs from SDL, the mixer, the clock, waiting, the
// random generator, the file system and the desktop is reached through a
// Platform. The real one (sdl/sdl_platform.h) is built on SDL 1.2 and
// SDL_mixer; the tests hand the game a scripted one with a virtual clock,
// queued key events and a mixer that records what it was asked to play.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "game/core/audio_format.h"

namespace zindrel {

// SDL 1.2 event types that the game tells apart.
inline constexpr int kKeyDownEvent = 2;
inline constexpr int kQuitEvent = 12;
inline constexpr int kUserEvent = 24;

struct Event {
  int type = 0;
  int sym = 0;  // the SDL 1.2 key symbol of a key-down; 0 for other events
};

// SDL_mixer's scales, which the game computes with.
inline constexpr int kFullVolume = 128;  // channel and music volume
inline constexpr int kFullGain = 255;    // one side of a channel's panning
inline constexpr int kMixerChannels = 8;

// For Platform::wait: no deadline, and no sound watched.
inline constexpr double kNever = std::numeric_limits<double>::infinity();
inline constexpr int kNoChannel = -1;

// What separates a folder from the name of a file in it.
inline constexpr char kPathSeparator = '/';

class Platform {
 public:
  virtual ~Platform() = default;

  // Start-up and shut-down. Each start-up call throws Error on failure with
  // the library's own message.
  virtual void open_audio(const AudioFormat& format) = 0;
  virtual void start_video() = 0;  // video, the event queue and timers
  virtual void open_window(int width, int height) = 0;
  virtual void set_caption(const std::string& caption) = 0;
  virtual void stop_video() = 0;  // closes the window; audio goes on
  virtual void shut_down() = 0;   // every subsystem, audio included

  // Events. take_events returns every pending event in arrival order, at
  // once, without waiting.
  virtual void post_user_event() = 0;
  virtual std::vector<Event> take_events() = 0;
  virtual void flush_streams() = 0;  // standard output, then standard error

  // Mixer channels (0 to kMixerChannels - 1; callers check the range).
  // play_sound decodes `data` (a whole sound file) and starts it on
  // `channel`, cutting off what played there, then repeats it `repeats`
  // more times. The platform owns the decoded sound and releases it once
  // the channel has finished with it. Throws Error saying so if `data`
  // cannot be decoded or the sound cannot be started; nothing then plays.
  // A sound counts as playing for its length (and a margin) at most; while
  // the output is lost, not at all, and what loops or streams is put back
  // where it should be once the output returns.
  virtual void play_sound(int channel, std::span<const std::uint8_t> data,
                          int repeats) = 0;
  virtual void set_panning(int channel, int left, int right) = 0;  // 0-255
  virtual void set_volume(int channel, int volume) = 0;            // 0-128
  virtual int volume(int channel) = 0;
  virtual bool playing(int channel) = 0;
  virtual void halt(int channel) = 0;

  // The music stream, separate from the channels. load_music replaces (and
  // releases) the track loaded before; throws Error naming `path` if it is
  // not a regular file (see read_file) or cannot be loaded.
  virtual void load_music(const std::string& path) = 0;
  virtual void set_music_volume(int volume) = 0;      // 0-128
  virtual void play_music(double start_seconds) = 0;  // once, no fade-in
  virtual void halt_music() = 0;

  // Waiting. wait blocks until an event is pending in the queue, the sound
  // on `channel` has ended (kNoChannel: none is watched), or now() has
  // reached `deadline` (a reading of now(), or kNever), whichever comes
  // first; it returns at once if one holds already. A signal that asks the
  // game to stop turns into a pending close request and so ends it too.
  // Where the platform cannot block on its window's events, it returns
  // after a short step instead; every caller therefore looks again at what
  // it waits for and waits again.
  virtual void wait(double deadline, int channel) = 0;
  // As wait, but only a close request ends it early; other events stay
  // queued, unread. True when a close request is pending.
  virtual bool wait_for_quit(double deadline) = 0;

  // Time, chance and the desktop.
  // Seconds on a clock that only moves forward, from an arbitrary start:
  // for deadlines and durations, never for the date.
  virtual double now() = 0;
  virtual int random(int low, int high) = 0;  // uniform over [low, high]
  virtual std::string working_directory() = 0;
  // Opens `path` with the desktop's default application and returns
  // without waiting for it. Throws Error naming `path` if it is not a
  // regular file that can be read (see read_file), or if the opener cannot
  // be started.
  virtual void open_document(const std::string& path) = 0;

  // Files. The game names its files by the player's folder, which may hold
  // anything, so nothing but a regular file is ever opened: a FIFO, a
  // folder or a device is refused before it is opened, without blocking.
  //
  // read_file returns the whole content of the regular file `path` (a
  // symlink to one counts). Throws Error with the reason alone, for the
  // caller to name the file: "no such file", "is a folder, not a file",
  // "is a FIFO, not a regular file", "is a symlink loop", "permission
  // denied", or that it holds more than `limit` bytes.
  virtual std::vector<std::uint8_t> read_file(const std::string& path,
                                              std::uint64_t limit) = 0;
};

}  // namespace zindrel
