// sound_format.h: naming the kind of sound file a recording is instead of
// Ogg Vorbis, so that a pack maker hears what to convert.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zindrel {

struct SoundFormat {
  std::string_view name;      // "WAV", "an" or "a" before it in a sentence
  std::string_view sox_type;  // what sox's -t calls it; empty for Ogg
};

// The kind of sound file `data` starts as, when it is one the game cannot
// play: WAV, FLAC, MP3, AIFF, MP4 audio, Ogg Opus, Ogg FLAC or Ogg Speex.
// An empty name for Ogg Vorbis and for anything not known.
SoundFormat other_format(std::span<const std::uint8_t> data);

}  // namespace zindrel
