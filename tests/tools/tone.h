// tone.h: real Ogg Vorbis recordings, made to measure for the tool's tests.
#pragma once

#include <cstdint>
#include <vector>

namespace zindrel::testing {

struct Tone {
  long rate = 44100;
  int channels = 1;
  double seconds = 0.5;
  double level = -20.0;  // the sine's peak, in dB below full scale
  double lead = 0.0;     // seconds of silence before it
};

// A 440 Hz sine as described, encoded as an Ogg Vorbis file.
std::vector<std::uint8_t> ogg_tone(const Tone& tone);

}  // namespace zindrel::testing
