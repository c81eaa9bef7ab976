// memory_size.h: a size the game counts in 64 bits, as memory counts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "game/core/error.h"

namespace zindrel {

// `bytes` as a size_t, which is 32 bits wide in a browser's WebAssembly.
// Throws Error "is larger than memory can hold" past what it can count:
// such a file or entry could never be held whole.
inline std::size_t memory_size(std::uint64_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max()) {
    throw Error("is larger than memory can hold");
  }
  return static_cast<std::size_t>(bytes);
}

}  // namespace zindrel
