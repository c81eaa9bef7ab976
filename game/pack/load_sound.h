// load_sound.h: one recording's sound file, out of the sound archive.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/pack/archive.h"

namespace zindrel {

// The most a recording may inflate to. The longest of the game's own, the
// menu music, is 254 KiB; this leaves room for four minutes of music at
// 256 kbit/s, and keeps the worst entry under it (a valid recording padded
// with zeros) to some tens of milliseconds a play. An entry that would
// inflate past it is refused, not allocated.
inline constexpr std::uint64_t kMaxEntryBytes = 8u << 20;

// Reads and inflates the entry of the sound `osound` (named as play names
// it, see entry_name) from `archive`: the bytes of one sound file, ready to
// decode. Throws Error naming the archive and the entry if it is missing,
// damaged or would inflate past kMaxEntryBytes.
std::vector<std::uint8_t> load_sound(const Archive& archive,
                                     std::string_view osound);

}  // namespace zindrel
