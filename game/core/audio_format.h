// audio_format.h: how the sound output is asked for.
#pragma once

#include <bit>
#include <cstdint>

namespace zindrel {

// SDL's code for signed 16-bit samples in the machine's own byte order.
inline constexpr std::uint16_t kAudioS16Native =
    std::endian::native == std::endian::little ? 0x8010 : 0x9010;

struct AudioFormat {
  int frequency = 0;
  std::uint16_t format = 0;  // an SDL audio format code, e.g. AUDIO_S16SYS
  int channels = 0;
  int buffer = 0;  // sample frames
};

}  // namespace zindrel
