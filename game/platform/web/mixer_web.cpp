// mixer_web.cpp: decoding in WebAssembly, playing on the page's Web Audio.
#include "game/platform/web/mixer_web.h"

#include <algorithm>
#include <climits>

#include "game/core/error.h"
#include "game/pack/ogg_complete.h"
#include "game/pack/vorbis.h"
#include "game/platform/web/page_web.h"

namespace zindrel {

Decoded decode_to_page(std::span<const std::uint8_t> data) {
  // A cut-short stream decodes without a word: refused, as on the desktop.
  static constexpr std::uint8_t kOggMagic[] = {'O', 'g', 'g', 'S'};
  if (data.size() >= sizeof kOggMagic &&
      std::equal(kOggMagic, kOggMagic + sizeof kOggMagic, data.begin()) &&
      !ogg_complete(data)) {
    throw Error("the recording is incomplete: its Ogg stream is cut short");
  }
  VorbisDecoder decoder(data);
  if (decoder.rate() > INT_MAX) {
    throw Error("cannot decode the sound: its rate is out of range");
  }
  zindrel_pcm_begin();
  Decoded decoded{static_cast<int>(decoder.rate()), 0};
  float** pcm = nullptr;
  for (long n; (n = decoder.read(pcm)) > 0;) {
    // A mono recording sounds on both sides; a third channel and more are
    // not heard, as they have no side.
    zindrel_pcm_add(pcm[0], pcm[decoder.channels() > 1 ? 1 : 0],
                    static_cast<int>(n));
    decoded.frames += n;
  }
  return decoded;
}

WebMixer::~WebMixer() {
  if (open_) close();
}

void WebMixer::open() {
  if (zindrel_audio_running() == 0) {
    throw Error("the browser is not playing the page's sound");
  }
  zindrel_audio_open();
  open_ = true;
}

void WebMixer::close() {
  zindrel_audio_close();
  open_ = false;
  music_ = false;
}

bool WebMixer::lost() { return open_ && zindrel_audio_running() == 0; }

double WebMixer::start(int channel, std::span<const std::uint8_t> data,
                       int repeats) {
  const Decoded sound = decode_to_page(data);
  halt(channel);
  // A recording without a single sample frame is silence that ends at once.
  if (sound.frames == 0) return 0.0;
  const double seconds = zindrel_channel_start(channel, sound.rate, repeats);
  if (seconds < 0) {
    throw Error("cannot start the sound: the browser refused its samples");
  }
  return seconds;
}

void WebMixer::place(int channel, int volume, int left, int right) {
  zindrel_channel_place(channel, volume, left, right);
}

bool WebMixer::playing(int channel) {
  return zindrel_channel_playing(channel) != 0;
}

void WebMixer::halt(int channel) { zindrel_channel_halt(channel); }

void WebMixer::load_music(std::span<const std::uint8_t> data) {
  const Decoded track = decode_to_page(data);
  zindrel_music_keep(track.rate);
  music_ = true;
}

void WebMixer::play_music(double from_seconds, int volume) {
  if (!music_) throw Error("no music is loaded");
  zindrel_music_play(from_seconds, volume);
}

void WebMixer::set_music_volume(int volume) { zindrel_music_volume(volume); }

void WebMixer::halt_music() { zindrel_music_halt(); }

}  // namespace zindrel
