// vorbis.h: decoding one Ogg Vorbis recording from memory, with no mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace zindrel {

// A recording decoded block by block with libvorbisfile, the decoder under
// the game's mixer. The bytes are borrowed and must outlive the decoder.
class VorbisDecoder {
 public:
  // Opens `ogg`. Throws Error "cannot decode the sound: ..." saying why
  // when it is not an Ogg Vorbis stream or states no rate or channels; the
  // caller adds which file it was.
  explicit VorbisDecoder(std::span<const std::uint8_t> ogg);
  ~VorbisDecoder();
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  long rate() const { return rate_; }
  int channels() const { return channels_; }

  // Decodes the next block into `pcm`, one array of samples a channel, and
  // returns its frames; 0 at the end. Throws Error as the constructor does
  // when the stream is damaged or its channels change midway.
  long read(float**& pcm);

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
  long rate_ = 0;
  int channels_ = 0;
};

// Reads only the three Vorbis headers of `ogg`, as the decoder's opening
// does but without its look for the stream's end. Throws Error as the
// decoder does when they are not valid or state no rate or channels.
void check_vorbis_headers(std::span<const std::uint8_t> ogg);

}  // namespace zindrel
