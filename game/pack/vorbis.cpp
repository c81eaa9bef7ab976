// vorbis.cpp: libvorbisfile reading from memory through its callbacks.
#include "game/pack/vorbis.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/core/error.h"

namespace zindrel {
namespace {

constexpr int kFrames = 4096;  // decoded per call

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

[[noreturn]] void fail(int code) {
  std::string why;
  switch (code) {
    case OV_ENOTVORBIS:
      why = "not an Ogg Vorbis file";
      break;
    case OV_EBADHEADER:
      why = "damaged Vorbis headers";
      break;
    case OV_EVERSION:
      why = "unknown Vorbis version";
      break;
    case OV_EREAD:
      why = "cannot be read";
      break;
    case OV_HOLE:
      why = "damaged stream (data missing)";
      break;
    default:
      why = "damaged Vorbis stream (error " + std::to_string(code) + ")";
  }
  throw Error("cannot decode the sound: " + why);
}

}  // namespace

struct VorbisDecoder::Stream {
  Reader reader;
  OggVorbis_File file;
};

VorbisDecoder::VorbisDecoder(std::span<const std::uint8_t> ogg)
    : stream_(new Stream{{ogg}, {}}) {
  const ov_callbacks callbacks = {read_cb, seek_cb, nullptr, tell_cb};
  if (int code = ov_open_callbacks(&stream_->reader, &stream_->file, nullptr, 0,
                                   callbacks)) {
    stream_.reset();  // a failed open leaves nothing to clear
    fail(code);
  }
  const vorbis_info* info = ov_info(&stream_->file, -1);
  rate_ = info->rate;
  channels_ = info->channels;
  if (rate_ <= 0 || channels_ <= 0) {
    ov_clear(&stream_->file);
    stream_.reset();
    throw Error("cannot decode the sound: no sample rate or no channels");
  }
}

VorbisDecoder::~VorbisDecoder() {
  if (stream_) ov_clear(&stream_->file);
}

long VorbisDecoder::read(float**& pcm) {
  int section = 0;
  const long n = ov_read_float(&stream_->file, &pcm, kFrames, &section);
  if (n < 0) fail(static_cast<int>(n));
  // A chained file may change its layout; it is played as it starts.
  if (n > 0 && ov_info(&stream_->file, -1)->channels != channels_) {
    throw Error("cannot decode the sound: its channels change midway");
  }
  return n;
}

void check_vorbis_headers(std::span<const std::uint8_t> ogg) {
  Reader reader{ogg};
  OggVorbis_File file;
  // Without a seek callback the file is read as a stream: headers only.
  const ov_callbacks callbacks = {read_cb, nullptr, nullptr, nullptr};
  if (int code = ov_test_callbacks(&reader, &file, nullptr, 0, callbacks)) {
    fail(code);
  }
  const vorbis_info* info = ov_info(&file, -1);
  const bool stated = info != nullptr && info->rate > 0 && info->channels > 0;
  ov_clear(&file);
  if (!stated) {
    throw Error("cannot decode the sound: no sample rate or no channels");
  }
}

}  // namespace zindrel
