// measure.cpp: decoding a recording and weighing it with libebur128.
#include "tools/measure.h"

#include <ebur128.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "game/core/error.h"
#include "game/pack/vorbis.h"

namespace zindrel {
namespace {

constexpr double kBlockSeconds = 0.4;  // BS.1770's gating block

struct CloseMeter {
  void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};

}  // namespace

Figures measure(std::span<const std::uint8_t> ogg) {
  VorbisDecoder decoder(ogg);
  Figures f;
  f.rate = decoder.rate();
  f.channels = decoder.channels();
  const auto channels = static_cast<unsigned>(f.channels);
  std::unique_ptr<ebur128_state, CloseMeter> meter(ebur128_init(
      channels, static_cast<unsigned long>(f.rate), EBUR128_MODE_I));
  if (!meter) throw Error("cannot measure the sound's loudness");
  // The game plays a mono recording on both speakers: it is heard, and
  // weighed, as dual mono, level with stereo recordings of the same voice.
  if (channels == 1) ebur128_set_channel(meter.get(), 0, EBUR128_DUAL_MONO);

  const float quiet = static_cast<float>(std::pow(10.0, kSilenceDb / 20.0));
  long frames = 0;
  long first_sound = -1;
  std::vector<float> interleaved;
  float** pcm = nullptr;
  while (const long n = decoder.read(pcm)) {
    const auto count = static_cast<std::size_t>(n);
    interleaved.resize(count * channels);
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t c = 0; c < channels; ++c) {
        const float x = pcm[c][i];
        interleaved[i * channels + c] = x;
        if (first_sound < 0 && std::fabs(x) >= quiet) {
          first_sound = frames + static_cast<long>(i);
        }
      }
    }
    ebur128_add_frames_float(meter.get(), interleaved.data(), count);
    frames += n;
  }
  const double rate = static_cast<double>(f.rate);
  f.seconds = static_cast<double>(frames) / rate;
  f.lead = static_cast<double>(first_sound < 0 ? frames : first_sound) / rate;
  f.silent = first_sound < 0;
  double loudness = -std::numeric_limits<double>::infinity();
  int status = EBUR128_SUCCESS;
  if (f.seconds >= kBlockSeconds) {
    status = ebur128_loudness_global(meter.get(), &loudness);
  } else if (frames > 0) {
    const auto whole_ms = static_cast<unsigned long>(f.seconds * 1000.0);
    if (whole_ms > 0)
      status = ebur128_loudness_window(meter.get(), whole_ms, &loudness);
  }
  if (status != EBUR128_SUCCESS)
    throw Error("cannot measure the sound's loudness");
  // libebur128 gives -HUGE_VAL for silence; any value that low is silence.
  f.loudness = std::isfinite(loudness) && loudness > -200.0
                   ? loudness
                   : -std::numeric_limits<double>::infinity();
  return f;
}

}  // namespace zindrel
