// read_limited.h: reading a file whole while holding it to a limit, the same
// on every system; each system's file code hands in how to read a piece.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/core/error.h"
#include "game/core/memory_size.h"
#include "game/core/regular_file.h"

namespace zindrel {

// Reads a file said to hold `stated` bytes, through `read_some(into, room)`
// (which returns how many bytes it put at `into`, 0 at the end, and throws
// Error when it cannot read). Throws Error once the file proves to hold
// more than `limit` bytes, whatever it said.
template <typename ReadSome>
std::vector<std::uint8_t> read_limited(std::uint64_t stated,
                                       std::uint64_t limit,
                                       ReadSome&& read_some) {
  const auto larger = [&] {
    return Error("is larger than " + describe_size(limit) +
                 ", more than the game ever needs");
  };
  if (stated > limit) throw larger();
  // One byte more than stated, so that a file that grows meanwhile is
  // still held to the limit.
  std::vector<std::uint8_t> bytes(memory_size(stated + 1));
  std::size_t got = 0;
  while (true) {
    if (got == bytes.size()) {
      if (got > limit) throw larger();
      bytes.resize(memory_size(
          std::min<std::uint64_t>(std::uint64_t{bytes.size()} * 2, limit + 1)));
    }
    const std::size_t n = read_some(bytes.data() + got, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  if (got > limit) throw larger();
  bytes.resize(got);
  return bytes;
}

}  // namespace zindrel
