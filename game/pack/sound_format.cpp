// sound_format.cpp: the first bytes of the sound files pack makers have at
// hand.
#include "game/pack/sound_format.h"

#include <algorithm>

namespace zindrel {
namespace {

bool at(std::span<const std::uint8_t> data, std::size_t offset,
        std::string_view magic) {
  return data.size() >= offset + magic.size() &&
         std::equal(magic.begin(), magic.end(), data.subspan(offset).begin(),
                    [](char a, std::uint8_t b) {
                      return static_cast<std::uint8_t>(a) == b;
                    });
}

// An Ogg stream names its codec in the first packet, which starts right
// after the first page's header and segment table.
SoundFormat ogg_codec(std::span<const std::uint8_t> data) {
  constexpr std::size_t kHeader = 27;
  if (data.size() <= kHeader) return {};
  const std::size_t packet = kHeader + data[kHeader - 1];
  if (at(data, packet, "OpusHead")) return {"Ogg Opus", ""};
  if (at(data, packet,
         "\x7F"
         "FLAC"))
    return {"Ogg FLAC", ""};
  if (at(data, packet, "Speex   ")) return {"Ogg Speex", ""};
  return {};
}

}  // namespace

SoundFormat other_format(std::span<const std::uint8_t> data) {
  if (at(data, 0, "OggS")) return ogg_codec(data);
  if (at(data, 0, "RIFF") && at(data, 8, "WAVE")) return {"WAV", "wav"};
  if (at(data, 0, "fLaC")) return {"FLAC", "flac"};
  if (at(data, 0, "FORM") && (at(data, 8, "AIFF") || at(data, 8, "AIFC"))) {
    return {"AIFF", "aiff"};
  }
  if (at(data, 4, "ftyp")) return {"MP4 audio", "mp4"};
  // An MP3 starts with its tag or with a frame's sync bits.
  if (at(data, 0, "ID3") ||
      (data.size() >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0)) {
    return {"MP3", "mp3"};
  }
  return {};
}

}  // namespace zindrel
