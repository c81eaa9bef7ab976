// measure.cpp: decoding a recording with libvorbisfile and weighing it with
// libebur128.
#include "tools/measure.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <ebur128.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/core/error.h"

namespace zindrel {
namespace {

constexpr double kBlockSeconds = 0.4;  // BS.1770's gating block
constexpr int kFrames = 4096;          // decoded per call

// The file is read from memory, through vorbisfile's callbacks.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

std::size_t read_cb(void* into, std::size_t size, std::size_t count,
                    void* source) {
  auto* r = static_cast<Reader*>(source);
  const std::size_t n = std::min(size * count, r->bytes.size() - r->at);
  std::memcpy(into, r->bytes.data() + r->at, n);
  r->at += n;
  return size == 0 ? 0 : n / size;
}

int seek_cb(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<Reader*>(source);
  const auto size = static_cast<ogg_int64_t>(r->bytes.size());
  ogg_int64_t to = offset;
  if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(r->at);
  if (whence == SEEK_END) to += size;
  if (to < 0 || to > size) return -1;
  r->at = static_cast<std::size_t>(to);
  return 0;
}

long tell_cb(void* source) {
  return static_cast<long>(static_cast<Reader*>(source)->at);
}

std::string vorbis_error(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
    case OV_EBADHEADER: return "damaged Vorbis headers";
    case OV_EVERSION: return "unknown Vorbis version";
    case OV_EREAD: return "cannot be read";
    case OV_HOLE: return "damaged stream (data missing)";
    default: return "damaged Vorbis stream (error " + std::to_string(code) + ")";
  }
}

struct CloseVorbis {
  void operator()(OggVorbis_File* f) const { ov_clear(f); }
};
struct CloseMeter {
  void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};

}  // namespace

Figures measure(std::span<const std::uint8_t> ogg) {
  Reader reader{ogg};
  OggVorbis_File file;
  const ov_callbacks callbacks = {read_cb, seek_cb, nullptr, tell_cb};
  if (int code = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks)) {
    throw Error("cannot decode the sound: " + vorbis_error(code));
  }
  std::unique_ptr<OggVorbis_File, CloseVorbis> open(&file);
  const vorbis_info* info = ov_info(&file, -1);
  Figures f;
  f.rate = info->rate;
  f.channels = info->channels;
  if (f.rate <= 0 || f.channels <= 0) {
    throw Error("cannot decode the sound: no sample rate or no channels");
  }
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
  int section = 0;
  while (true) {
    float** pcm = nullptr;
    const long n = ov_read_float(&file, &pcm, kFrames, &section);
    if (n == 0) break;
    if (n < 0) throw Error("cannot decode the sound: " + vorbis_error(static_cast<int>(n)));
    // A chained file may change its layout; it is measured as it starts.
    if (ov_info(&file, -1)->channels != f.channels) {
      throw Error("cannot decode the sound: its channels change midway");
    }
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
  double loudness = -std::numeric_limits<double>::infinity();
  int status = EBUR128_SUCCESS;
  if (f.seconds >= kBlockSeconds) {
    status = ebur128_loudness_global(meter.get(), &loudness);
  } else if (frames > 0) {
    const auto whole_ms = static_cast<unsigned long>(f.seconds * 1000.0);
    if (whole_ms > 0) status = ebur128_loudness_window(meter.get(), whole_ms, &loudness);
  }
  if (status != EBUR128_SUCCESS) throw Error("cannot measure the sound's loudness");
  // libebur128 gives -HUGE_VAL for silence; any value that low is silence.
  f.loudness = std::isfinite(loudness) && loudness > -200.0
                   ? loudness
                   : -std::numeric_limits<double>::infinity();
  return f;
}

}  // namespace zindrel
