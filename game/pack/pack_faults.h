// pack_faults.h: whether the game can play a sound archive, by the one
// definition that the launcher and the sound-pack tool share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/pack/archive.h"

namespace zindrel {

// How far a pack is read to tell whether the game can play it.
enum class Depth {
  // What a start needs, at a small part of a decode's cost: every recording
  // the game needs is present, and every one it holds is readable, inflates
  // within kMaxEntryBytes, is a whole Ogg stream (its last page ends it) and
  // opens as Ogg Vorbis with a rate and channels.
  start,
  // All of that, and every recording decoded to its end, as the game's mixer
  // decodes it before playing it.
  full,
};

struct PackFault {
  std::string file;  // the recording's file name, "c.ogg"
  // "missing", or what is wrong in a pack maker's terms, with the figure,
  // the limit and the fix; never the archive's or the entry's name.
  std::string why;
};

// Every recording the game needs that `archive` lacks, and every recording
// of the game's that it holds but that fails `depth`, in the order of
// recordings(). Entries the game never reads are no fault here. Empty when
// the game can play every recording.
std::vector<PackFault> pack_faults(const Archive& archive,
                                   Depth depth = Depth::full);

// Reads the recording `name` ("c") out of `archive`, checks it to `depth`
// and returns its sound file's bytes. Throws Error saying what is wrong as
// PackFault::why does; a recording the archive lacks is "missing".
std::vector<std::uint8_t> read_playable(const Archive& archive,
                                        std::string_view name, Depth depth);

// Checks a sound file's bytes in hand (a recording about to be packed) to
// `depth`, as read_playable does once they are out of the archive; `file`
// ("c.ogg") is the name its fix quotes.
void check_playable(std::span<const std::uint8_t> sound, Depth depth,
                    std::string_view file);

}  // namespace zindrel
