// measure.h: what the sound-pack tool hears in one recording.
#pragma once

#include <cstdint>
#include <span>

namespace zindrel {

// Sound at or above this level, in dB below full scale, ends a recording's
// leading silence.
inline constexpr double kSilenceDb = -40.0;

struct Figures {
  long rate = 0;  // samples a second, of the first stream
  int channels = 0;
  double seconds = 0.0;
  // Integrated loudness in LUFS (ITU-R BS.1770, gated; mono counted as dual
  // mono, as the game plays it on both speakers); a recording shorter
  // than one 400 ms block is measured over its whole length, ungated.
  // -infinity when it is silent throughout.
  double loudness = 0.0;
  double lead = 0.0;  // seconds before the first sample at kSilenceDb or above
  bool silent = false;  // no sample at all reaches kSilenceDb
};

// Decodes `ogg`, one Ogg Vorbis file, and measures it. Throws Error saying
// why when it cannot be decoded; the caller adds which file it was.
Figures measure(std::span<const std::uint8_t> ogg);

}  // namespace zindrel
