// inflate.h: unpacking the zlib stream that each archive entry holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/core/error.h"

namespace zindrel {

// What inflate_zlib throws for a stream that would inflate past its limit.
struct TooLarge : Error {
  using Error::Error;
};

// Inflates one whole zlib stream (header, deflate data, Adler-32). Throws
// Error, prefixed with `where`, if the bytes are not such a stream, are
// truncated, fail their check value or carry data after the stream, and
// TooLarge if they would inflate past `limit` bytes.
std::vector<std::uint8_t> inflate_zlib(std::span<const std::uint8_t> packed,
                                       std::uint64_t limit,
                                       const std::string& where);

// The reverse, at the best compression; used to make archives.
std::vector<std::uint8_t> deflate_zlib(std::span<const std::uint8_t> plain);

}  // namespace zindrel
