// inflate.cpp: zlib streams in and out.
#include "game/pack/inflate.h"

#include <zlib.h>

#include <algorithm>

#include "game/core/error.h"
#include "game/core/memory_size.h"

namespace zindrel {
namespace {

// Recordings inflate to a few times their packed size; the buffer starts
// there, at no less than this, and doubles as needed.
constexpr std::uint64_t kGrowth = 4;
constexpr std::uint64_t kFirstBuffer = 4096;

// A zlib inflate stream, ended on every way out.
struct Inflater {
  Inflater() {
    if (inflateInit(&z) != Z_OK) started = false;
  }
  ~Inflater() {
    if (started) inflateEnd(&z);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream z{};
  bool started = true;
};

}  // namespace

std::vector<std::uint8_t> inflate_zlib(std::span<const std::uint8_t> packed,
                                       std::uint64_t limit,
                                       const std::string& where) {
  Inflater inflater;
  if (!inflater.started) throw Error(where + "cannot start zlib");
  z_stream& z = inflater.z;
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());

  std::vector<std::uint8_t> out;
  out.resize(memory_size(std::min<std::uint64_t>(
      std::max<std::uint64_t>(packed.size() * kGrowth, kFirstBuffer),
      limit + 1)));
  int status = Z_OK;
  while (status == Z_OK) {
    if (z.total_out == out.size()) {
      if (out.size() > limit) break;
      out.resize(memory_size(
          std::min<std::uint64_t>(std::uint64_t{out.size()} * 2, limit + 1)));
    }
    z.next_out = out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(out.size() - z.total_out);
    status = inflate(&z, Z_NO_FLUSH);
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // input ran out
  }
  const std::uint64_t size = z.total_out;
  const uInt left_over = z.avail_in;
  std::string message = z.msg != nullptr ? z.msg : "";

  if (size > limit) throw TooLarge(where + "inflates past any sane size");
  if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
    throw Error(where + "is not a valid zlib stream" +
                (message.empty() ? "" : " (" + message + ")"));
  }
  if (status == Z_MEM_ERROR) throw Error(where + "out of memory inflating it");
  if (status != Z_STREAM_END && status != Z_BUF_ERROR && status != Z_OK) {
    throw Error(where + "zlib failed with code " + std::to_string(status));
  }
  if (status != Z_STREAM_END) throw Error(where + "zlib stream is truncated");
  if (left_over != 0) throw Error(where + "has data after its zlib stream");
  out.resize(memory_size(size));
  return out;
}

std::vector<std::uint8_t> deflate_zlib(std::span<const std::uint8_t> plain) {
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, plain.data(),
                static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw Error("cannot compress a recording");
  }
  out.resize(memory_size(size));
  return out;
}

}  // namespace zindrel
